# Sourced by the benchmark scripts (bench/flood, bench/hostile): figures of a process from /proc
# and of the lines the programs print.

# procStat PID: /proc/PID/stat's fields after the command name into `stat` (state first)
procStat() {
    local text
    text=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    read -ra stat <<<"${text##*) }"
}

hz=$(getconf CLK_TCK) # cpuTicks a second
cpuTicks() { procStat "$1" && echo $((stat[11] + stat[12])); } # utime + stime
# statusKiB PID KEY: a figure of /proc/PID/status, such as VmRSS
statusKiB() { awk -v key="$2:" '$1 == key {print $2}' "/proc/$1/status" 2>/dev/null; }
# snmp PROTOCOL FIELD: a counter of this network's /proc/net/snmp
snmp() {
    awk -v p="$1:" -v f="$2" '
        $1 == p && !named {for (i = 2; i <= NF; i++) n[$i] = i; named = 1; next}
        $1 == p {print $n[f]}' /proc/net/snmp
}
# value KEY LINE: the value of KEY=VALUE in LINE
value() { sed -n "s/.*\\b$1=\\([^ ]*\\).*/\\1/p" <<<"$2"; }
# mib KIB: in MiB to one decimal, or "?" for nothing
mib() { awk -v k="$1" 'BEGIN {if (k == "") print "?"; else printf "%.1f", k / 1024}'; }
# threadTicks PID: "TID TICKS NAME" for each of its threads (NAME as the thread named itself)
threadTicks() {
    local task text name
    for task in /proc/"$1"/task/*; do
        text=$(cat "$task/stat" 2>/dev/null) || continue
        name=${text#*(}
        read -ra stat <<<"${text##*) }"
        echo "${task##*/}" "$((stat[11] + stat[12]))" "${name%)*}"
    done
}
# threadShares PID BEFORE AFTER DATAGRAMS: the processor time (us) per datagram that each of the
# program's threads used between two threadTicks, as "reader/window/file/other": the reader's
# thread, the main thread, the daily file's and the capture's, the rest (Qt's own, the X link)
threadShares() {
    awk -v pid="$1" -v before="$2" -v n="$4" -v hz="$hz" '
        BEGIN {
            k = split(before, lines, "\n")
            for (i = 1; i <= k; i++) {split(lines[i], f, " "); was[f[1]] = f[2]}
        }
        {
            name = $3; for (i = 4; i <= NF; i++) name = name " " $i
            group = $1 == pid ? "window" : name == "udp reader" ? "reader" \
                : name == "daily log" || name == "capture" ? "file" : "other"
            use[group] += $2 - was[$1]
        }
        END {
            if (n + 0 <= 0) {print "-"; exit}
            printf "%.1f/%.1f/%.1f/%.1f\n", use["reader"] * 1e6 / hz / n, use["window"] * 1e6 / hz / n,
                use["file"] * 1e6 / hz / n, use["other"] * 1e6 / hz / n
        }' <<<"$3"
}
