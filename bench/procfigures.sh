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
