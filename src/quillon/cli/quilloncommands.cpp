// The commands of quillon-cli, each with its usage line.
#include "quilloncommands.h"

#include "callcommand.h"
#include "listencommand.h"
#include "logcommand.h"
#include "portscommand.h"
#include "searchcommand.h"
#include "sendcommand.h"
#include "servecommand.h"
#include "simulateplayer.h"

namespace QuillonCommands {

// Supplies the text and the table from which the command line program is run; main() hands both to
// runProgram. The table ties each command's name and help texts to the static declare and make
// functions of a class. Nothing is parsed or started here: declare adds a command's options, where
// it has any, to a CommandLine, and make reads them back and builds the Command, so declare has to
// run first. No state is kept between calls.
QString description()
{
    // The compiler joins the pieces into one literal with nothing between them, so the space that
    // ends a piece is what keeps "them" and "buffers" apart. The usage and help texts of the table
    // depend on the same.
    return QStringLiteral("The socket workbench's command line: find the music devices, send them "
                          "buffers and calls, listen, and serve as a stand-in, over the network "
                          "or a serial port.");
}

// Each row is filled by position: name, usage line, help text, two numbers, declare, make. The
// first three are all strings and the next two both integers, so a pair of them swapped would
// still compile. A new command needs a row here and a class with static declare and make of the
// same signatures as the others. The usage lines are written by hand: an option added in a declare
// has to be added to its usage line too.
std::vector<CommandSpec> commands()
{
    // The two numbers fit the fewest and the most positional arguments of the usage line. call has
    // 2 and 3: address and method, then perhaps the JSON arguments. send has 0 and 2: address and
    // TEXT make two, while --serial with --file leaves none. log has 0 and -1, as FILE... has no
    // upper end and --day can stand in for files; LogCommand::make itself refuses when neither is
    // given. simulate has 1 and 1, for the word player.
    return {
        {QStringLiteral("search"), QStringLiteral("search [--wait MS] [--port PORT]"),
         QStringLiteral("Broadcasts the device probe on every card and prints each device that "
                        "answers, once."),
         0, 0, &SearchCommand::declare, &SearchCommand::make},
        {QStringLiteral("send"),
         QStringLiteral("send (ADDRESS:PORT [--tcp|--udp] | --serial DEVICE [--baud N] "
                        "[--data-bits N] [--parity NAME] [--stop-bits N] [--flow NAME]) "
                        "[--raw | --frame CHANNEL] [--wait MS] [--repeat N --interval MS] "
                        "(TEXT | --file PATH)"),
         QStringLiteral("Sends a buffer as a send row of the window does: TEXT in the send-buffer "
                        "syntax (hello[0D 0A]), over TCP after a two-byte length prefix unless "
                        "--raw; --frame wraps it in the device frame. Over TCP it succeeds once "
                        "the device has acknowledged every byte. --serial sends it through a "
                        "serial port (default 9600 baud, 8N1, no flow control), as it is: no "
                        "length prefix."),
         0, 2, &SendCommand::declare, &SendCommand::make},
        {QStringLiteral("call"),
         QStringLiteral("call ADDRESS[:PORT] METHOD [ARGS-JSON] [--channel N] [--tcp|--udp] "
                        "[--wait MS]"),
         QStringLiteral("Sends a device JSON call as the panel does (framed, prefixed over TCP; "
                        "port 10061 unless given) and prints the answer out of its frame: what "
                        "that address and port send back, other than the call itself."),
         2, 3, &CallCommand::declare, &CallCommand::make},
        {QStringLiteral("listen"),
         QStringLiteral("listen (--udp PORT | --tcp ADDRESS:PORT | --serial DEVICE [--baud N] "
                        "[--data-bits N] [--parity NAME] [--stop-bits N] [--flow NAME] "
                        "[--gap MS]) [--count N] [--seconds S] [--log-dir DIR] [--pcap FILE]"),
         QStringLiteral("Prints every datagram or read as the window's log shows it, or what a "
                        "serial port receives, one entry per burst (default 9600 baud, 8N1; a "
                        "20 ms pause ends an entry); Ctrl+C ends it. --pcap records the network "
                        "traffic into FILE for Wireshark."),
         0, 0, &ListenCommand::declare, &ListenCommand::make},
        {QStringLiteral("log"),
         QStringLiteral("log (FILE... | --day yyyyMMdd) [--json | --csv] [--pcap OUT] "
                        "[--from HH:mm[:ss]] [--to HH:mm[:ss]] [--address A] "
                        "[--received | --sent] [--contains BUFFER]"),
         QStringLiteral("Reads daily log files (yyyyMMdd.log, as the window and listen "
                        "--log-dir write them) and prints their entries as listen prints them, "
                        "as JSON Lines or as CSV rows; --pcap records their dumps for "
                        "Wireshark. A file that is not whole is read up to the damage, which "
                        "is said, with status 1."),
         0, -1, &LogCommand::declare, &LogCommand::make},
        {QStringLiteral("serve"),
         QStringLiteral("serve ((--tcp PORT | --udp PORT)... [--bind ADDRESS] | --serial DEVICE "
                        "[--baud N] [--data-bits N] [--parity NAME] [--stop-bits N] [--flow NAME] "
                        "[--gap MS]) [--raw | --frame CHANNEL] [--reply 'MATCH => REPLY']... "
                        "[--rules FILE] [--count N] [--seconds S] [--log-dir DIR] [--pcap FILE]"),
         QStringLiteral("Takes TCP clients and datagrams on the ports, or the entries of a serial "
                        "port, logs each as listen does "
                        "and answers by rule: MATCH is exact, prefix or contains BUFFER, regex "
                        "EXPRESSION or call NAME; REPLY a buffer with {1}..{9}, {call}, "
                        "{channel}, {n} and an optional \"after MS\". Ctrl+C ends it."),
         0, 0, &ServeCommand::declare, &ServeCommand::make},
        {QStringLiteral("ports"), QStringLiteral("ports"),
         QStringLiteral("Lists the serial ports, each with its adapter's description, maker, USB "
                        "vendor and product, and serial number where known."),
         0, 0, &PortsCommand::declare, &PortsCommand::make},
        {QStringLiteral("simulate"),
         QStringLiteral("simulate player [--bind ADDRESS] [--port PORT] [--reply 'MATCH => "
                        "REPLY']... [--rules FILE] [--seconds S]"),
         QStringLiteral(
             "A stand-in music player: serve on TCP and UDP port 10061 answering the "
             "search probe CE 00 CE with EF 00 EF and every JSON call with "
             "{\"ack\":\"ok\"}, framed on the call's channel (over TCP behind the "
             "length prefix). The rules of --reply and --rules FILE come first. Ctrl+C ends "
             "it."),
         1, 1, &SimulatePlayer::declare, &SimulatePlayer::make},
    };
}

} // namespace QuillonCommands
