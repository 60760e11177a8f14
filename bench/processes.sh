# Sourced by the benchmark scripts (bench/flood, bench/hostile), after procfigures.sh: running
# themselves inside tools/isolated, and starting, asking and ending the programs and peers they
# measure. The script sets `isolated` (tools/isolated) and `build` (the build folder) first;
# `caseEnd`, when it sets one (a SECONDS value), cuts every wait short at that time.

startSeconds=30 # for a program to start with its meter, and for a peer to get ready
askSeconds=10   # for the meter's answer, and for a child to end once told to

# enterIsolatedNetwork NAME ARGS...: runs this script again with ARGS inside tools/isolated, unless
# it runs there already; stops when an IPv4 address here is outside the test network
enterIsolatedNetwork() {
    local name=$1
    shift
    if [[ -z "${ISOLATED_PEER_PID:-}" ]]; then
        exec "$isolated" "$0" "$@"
    fi
    # Belt and braces: every IPv4 address here is loopback or the test network's.
    if ip -4 -o addr show | awk '{print $4}' | grep -Ev '^(127\.|198\.51\.100\.)' >/dev/null; then
        echo "$name: not inside tools/isolated" >&2
        exit 2
    fi
}

# makeWork [KEEP]: a scratch folder in `work`, removed at the end unless KEEP is 1; the children
# in `pids` are ended then
makeWork() {
    work=$(mktemp -d)
    keepWork=${1:-0}
    pids=() # children not waited for yet: only these are ever killed
    trap cleanup EXIT
    trap '' PIPE # a program that died makes a write fail, not the script
}

cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    [[ "$keepWork" == 1 ]] || rm -rf "$work"
}

caseEnd=
# left [SECONDS]: SECONDS (or all the case has) cut to what the case has left, at least 1; without
# a caseEnd, SECONDS as given (and it must be given)
left() {
    local rest
    if [[ -z "$caseEnd" ]]; then
        echo "$1"
        return
    fi
    rest=$((caseEnd - SECONDS))
    ((rest >= 1)) || rest=1
    echo $(((${1:-$rest}) < rest ? ${1:-$rest} : rest))
}

# waitFor FILE PATTERN [SECONDS]: sets `line` to FILE's first line matching PATTERN
waitFor() {
    local deadline=$((SECONDS + $(left "${3:-}")))
    while ((SECONDS <= deadline)); do
        line=$(grep -a -m1 -E "$2" "$1" 2>/dev/null) && return 0
        sleep 0.05
    done
    return 1
}

alive() { procStat "$1" && [[ "${stat[0]}" != Z ]]; }

# ended PID SECONDS: whether a child ends (or is a zombie) within SECONDS
ended() {
    local deadline=$((SECONDS + $2))
    while ((SECONDS <= deadline)); do
        alive "$1" || return 0
        sleep 0.1
    done
    return 1
}

forget() {
    local i
    for i in "${!pids[@]}"; do
        [[ "${pids[i]}" != "$1" ]] || unset 'pids[i]'
    done
}

# reap PID SECONDS: waits for a child to end, ends it after SECONDS; sets `status`
reap() {
    if ! ended "$1" "$2"; then
        kill "$1" 2>/dev/null || true
        ended "$1" "$askSeconds" || kill -KILL "$1" 2>/dev/null || true
    fi
    status=0
    wait "$1" 2>/dev/null || status=$?
    forget "$1"
}

# settle PID DEADLINE: waits, up to DEADLINE (a SECONDS value), until PID uses under a tenth of a
# core for a whole second; what it was flooded with has then been worked off
settle() {
    local last now
    last=$(cpuTicks "$1") || return 0
    while ((SECONDS < $2)); do
        sleep 1
        now=$(cpuTicks "$1") || return 0
        ((now - last > hz / 10)) || return 0
        last=$now
    done
}

peers=() peerFds=()
# startPeer DIR NAME COMMAND...: COMMAND on the peer host, output in DIR/NAME.out, its pid in
# `peerPid`; a line to fd `go` reaches its standard input
startPeer() {
    local dir=$1 name=$2
    shift 2
    mkfifo "$dir/$name.in"
    exec {go}<>"$dir/$name.in"
    peerFds+=("$go")
    "$isolated" --peer "$@" <"$dir/$name.in" >"$dir/$name.out" 2>&1 &
    peerPid=$!
    pids+=("$peerPid")
    peers+=("$peerPid")
}

# endPeers SECONDS: waits for the peers started since the last call to end, at most SECONDS each
endPeers() {
    local pid fd
    for pid in "${peers[@]}"; do
        reap "$pid" "$1"
    done
    for fd in "${peerFds[@]}"; do
        exec {fd}>&-
    done
    peers=() peerFds=()
}

ctl=
programPlatform=offscreen # Qt's platform for the programs; xcb draws on the DISPLAY set
# startProgram DIR COMMAND...: COMMAND with the meter loaded, on programPlatform, from DIR/run
# (HOME is DIR), output in DIR/program.out, its pid in `programPid`, the meter's link on fd `ctl`
startProgram() {
    local dir=$1
    shift
    mkdir -p "$dir/run"
    (cd "$dir/run" && exec env HOME="$dir" QT_QPA_PLATFORM="$programPlatform" \
        QT_PLUGIN_PATH="$build/bench/plugins" \
        QT_QPA_GENERIC_PLUGINS="quillonmeter:$dir/meter.port" "$@") >"$dir/program.out" 2>&1 &
    programPid=$!
    pids+=("$programPid")
    waitFor "$dir/meter.port" '^[0-9]+$' "$startSeconds" || return 1
    exec {ctl}<>"/dev/tcp/127.0.0.1/$line"
}

# startDisplay WxH: a virtual X display of that size for the programs (programPlatform xcb),
# ended with the script; DISPLAY names it
startDisplay() {
    local number
    # Xvfb picks a free display itself and names it once it accepts clients.
    exec {displayFd}< <(exec Xvfb -displayfd 1 -screen 0 "$1x24" -dpi 96 -nolisten tcp 2>/dev/null)
    pids+=("$!")
    read -r -t "$startSeconds" number <&"$displayFd" || return 1
    export DISPLAY=:$number
    programPlatform=xcb
}

# closeMeter: ends the link to the meter
closeMeter() {
    [[ -z "$ctl" ]] || exec {ctl}>&-
    ctl=
}

tag=0
# askWithin SECONDS COMMAND...: sets `answer` to the meter's answer
askWithin() {
    local deadline=$((SECONDS + $(left "$1"))) reply
    shift
    tag=$((tag + 1))
    answer=
    [[ -n "$ctl" ]] || return 1
    printf '%s %s\n' "$tag" "$*" >&"$ctl" 2>/dev/null || return 1
    while ((SECONDS < deadline)) && IFS= read -r -t $((deadline - SECONDS)) reply <&"$ctl"; do
        if [[ "$reply" == "$tag "* ]]; then
            answer=${reply#"$tag "}
            return 0
        fi
    done
    return 1
}

# ask COMMAND...: askWithin the usual time
ask() { askWithin "$askSeconds" "$@"; }
