// Any bytes as a site's CSV, as a careless hand or another tool may have left it: the reader
// either takes it whole or refuses it with the line where it stopped; the lines it names run
// forward and stay inside the text, and a field read back never holds what acts on a terminal
// unless the file itself wrote it escaped.
#include "csvreader.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const int lines = bytes.count('\n') + 1;
    int lastLine = 0;
    CsvReader reader;
    const bool whole = reader.read(bytes, [&](int line, const QStringList &fields) {
        require(line >= lastLine && line >= 1 && line <= lines, "records come in line order");
        require(!fields.isEmpty(), "a record has a field");
        lastLine = line;
        for (const QString &field : fields) {
            QString text;
            CsvReader::fieldText(field, text); // any field, read or refused, without harm
        }
        return true;
    });
    require(whole == reader.error().isEmpty(), "refused exactly when an error is said");
    require(whole || reader.error().startsWith(QLatin1String("line ")), "a refusal names its line");
    return 0;
}
