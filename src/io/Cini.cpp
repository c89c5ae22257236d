/*
 * Looks up and replaces single values in an INI file. Each call reads the whole file again, so
 * edits made by hand in between are seen, and SetValue writes all lines back. The three methods
 * share findKey, which compares section and key names without regard to case and searches only the
 * first section of the given name.
 */
#include "io/Cini.h"

#include "io/TextFiles.h"

#include <QStringList>

namespace {

QStringList readLines(const QString &path)
{
    QStringList lines;
    TextFiles::readLines(path, &lines);  // a missing file reads as no lines
    return lines;
}

bool isSection(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// Index of the key's line in the section, or -1; *end is where the section ends.
int findKey(const QStringList &lines, const QString &section, const QString &key, int *sectionEnd)
{
    // The end stays -1 both when the key is found and when the section is missing, so callers must
    // test the index first.
    bool in = false;
    *sectionEnd = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (isSection(lines[i], &name)) {
            if (in) {
                *sectionEnd = i;
                return -1;
            }
            in = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!in)
            continue;
        // A line starting with "=" has no key and is passed over.
        const int eq = int(lines[i].indexOf(QLatin1Char('=')));
        if (eq > 0 && lines[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    if (in)
        *sectionEnd = int(lines.size());
    return -1;
}

}  // namespace

QString Cini::GetValue(const QString &key) const
{
    const QStringList lines = readLines(FileName);
    int end = 0;
    const int at = findKey(lines, ApplicationKey, key, &end);
    if (at < 0)
        return {};
    // Split at the first "=" only: "A=b=c" gives "b=c".
    return lines[at].mid(lines[at].indexOf(QLatin1Char('=')) + 1).trimmed();
}

bool Cini::hasValue(const QString &key) const
{
    int end = 0;
    return findKey(readLines(FileName), ApplicationKey, key, &end) >= 0;
}

bool Cini::SetValue(const QString &key, const QString &value)
{
    QStringList lines = readLines(FileName);
    int end = 0;
    const int at = findKey(lines, ApplicationKey, key, &end);
    const QString line = key + QLatin1Char('=') + value;
    // The whole line is replaced, so the key takes the caller's spelling.
    if (at >= 0) {
        lines[at] = line;
    } else if (end >= 0) {
        // After the section's last non-empty line.
        int pos = end;
        // With "[A]", "x=1", a blank line and "[B]", pos goes from 3 to 2 and the blank line still
        // separates the sections. The section's own header stops the loop at the latest.
        while (pos > 0 && lines[pos - 1].trimmed().isEmpty())
            --pos;
        lines.insert(pos, line);
    } else {
        lines << QLatin1Char('[') + ApplicationKey + QLatin1Char(']') << line;
    }
    return TextFiles::writeLines(FileName, lines);
}
