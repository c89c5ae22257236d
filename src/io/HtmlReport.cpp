/*
 * Gathers an HTML page in one growing string and writes it out whole or in pieces. Calls append in
 * the order they are made, so a table is begun before its rows and ended after them. save() joins
 * head, body and tail for a single write; HtmlPageFile instead takes the body out of the page
 * every so many rows, which keeps a long listing from piling up in memory. Both put the style
 * sheets beside the page. Right alignment depends on the headings kept from the latest
 * headerRow().
 */
#include "io/HtmlReport.h"

#include "io/ShopFolder.h"
#include "io/TextFiles.h"
#include "io/objectMod.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

HtmlReport::HtmlReport(const QString &title, const QString &styleSheet) : m_title(title), m_styleSheet(styleSheet) {}

QString HtmlReport::escape(const QString &value) { return value.toHtmlEscaped(); }

void HtmlReport::heading(const QString &text, int level)
{
    const int h = qBound(1, level, 6);
    // The level goes in first and fills both tags; the text goes in last, so a "%1" inside it is
    // not taken for a placeholder.
    m_body += QStringLiteral("<h%1>%2</h%1>\n").arg(h).arg(escape(text));
}

void HtmlReport::paragraph(const QString &text, const QString &cssClass)
{
    const QString cls = cssClass.isEmpty() ? QString() : QStringLiteral(" class=\"%1\"").arg(escape(cssClass));
    // Escaping comes before the line breaks are replaced; the other way round the <br> tags would
    // themselves be escaped and shown as text.
    m_body += QStringLiteral("<p%1>%2</p>\n").arg(cls, escape(text).replace(QLatin1Char('\n'), QLatin1String("<br>")));
}

void HtmlReport::beginTable(const QString &cssClass)
{
    m_body += cssClass.isEmpty() ? QStringLiteral("<table>\n")
                                 : QStringLiteral("<table class=\"%1\">\n").arg(escape(cssClass));
}

namespace {
// An amount or a count as a report writes it: digits with a sign and a point,
// or two of them joined by "/" or "|" (租金/點).
bool isFigure(const QString &value)
{
    // Matches "1200", "-3.5" and "30/2", but not "1,200" or "1/2/3". A short date such as "5/12"
    // matches too, which is why the callers also check the column's heading.
    static const QRegularExpression figure(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?([/|]-?[0-9]+(\\.[0-9]+)?)?$"));
    return figure.match(value.trimmed()).hasMatch();
}

// A column of codes, dates or times, whose digits are not a figure.
bool isCodeOrDateColumn(const QString &heading)
{
    // A heading counts when it holds one of these words anywhere, so a longer caption ending in 日期
    // is a date column too. A new code or date caption outside this list would have its digits set
    // to the right.
    for (const char *word : {"卡號", "書碼", "電話", "手機", "身份證", "日期", "期限", "截止", "開始", "結束", "時間"})
        if (heading.contains(QString::fromUtf8(word)))
            return true;
    return false;
}
}  // namespace

void HtmlReport::setFiguresRight(bool on) { m_figuresRight = on; }

void HtmlReport::headerRow(const QStringList &captions)
{
    // Kept for the rows that follow and not cleared by endTable(): a table without a header row of
    // its own is aligned by the headings of the one before.
    m_headings = captions;
    m_body += QLatin1String("<tr>");
    for (const QString &c : captions)
        m_body += QStringLiteral("<th>%1</th>").arg(c.isEmpty() ? QStringLiteral("&nbsp;") : escape(c));
    m_body += QLatin1String("</tr>\n");
}

void HtmlReport::cell(const QString &value, bool right)
{
    m_body += right ? QLatin1String("<td class=\"num\">") : QLatin1String("<td>");
    if (value.isEmpty()) {
        m_body += QLatin1String("&nbsp;");
    } else {
        // Most values have nothing to escape: they go in as they are.
        bool plain = true;
        // These four are the characters toHtmlEscaped() replaces; leaving one out here would let
        // it into the page unescaped.
        for (const QChar c : value)
            if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('&') || c == QLatin1Char('"')) {
                plain = false;
                break;
            }
        m_body += plain ? value : escape(value);
    }
    m_body += QLatin1String("</td>");
}

void HtmlReport::row(const QStringList &cells, const QString &cssClass)
{
    m_body += cssClass.isEmpty() ? QStringLiteral("<tr>") : QStringLiteral("<tr class=\"%1\">").arg(escape(cssClass));
    // value(i) gives an empty string for a cell beyond the last heading, which is no code column,
    // so a figure there is still set right.
    for (qsizetype i = 0; i < cells.size(); ++i)
        cell(cells[i], m_figuresRight && isFigure(cells[i]) && !isCodeOrDateColumn(m_headings.value(i)));
    m_body += QLatin1String("</tr>\n");
}

void HtmlReport::numberedRow(int number, const QStringList &cells)
{
    m_body += m_figuresRight ? QLatin1String("<tr><td class=\"num\">") : QLatin1String("<tr><td>");
    m_body += QString::number(number);
    m_body += QLatin1String("</td>");
    // The number cell stands under heading 0, so cells[0] belongs to heading 1, and so on.
    for (qsizetype i = 0; i < cells.size(); ++i)
        cell(cells[i], m_figuresRight && isFigure(cells[i]) && !isCodeOrDateColumn(m_headings.value(i + 1)));
    m_body += QLatin1String("</tr>\n");
}

void HtmlReport::endTable() { m_body += QLatin1String("</table>\n"); }

void HtmlReport::raw(const QString &markup) { m_body += markup; }

QString HtmlReport::head() const
{
    // Both values go in through one arg() call, so a "%2" in the title stays text.
    return QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                          "<link rel=\"stylesheet\" type=\"text/css\" href=\"%2\">\n</head>\n<body>\n")
        .arg(escape(m_title), escape(m_styleSheet));
}

QString HtmlReport::takeBody()
{
    // The swap hands the text over and leaves the body empty, so no piece is given twice; html()
    // called afterwards holds only what was added since.
    QString body;
    body.swap(m_body);
    return body;
}

QString HtmlReport::tail() { return QStringLiteral("</body>\n</html>\n"); }

QString HtmlReport::html() const { return head() + m_body + tail(); }

bool HtmlReport::save(const QString &fileName, QString *error, QString *savedPath)
{
    const QString path = QFileInfo(fileName).isAbsolute() ? fileName : ShopFolder::file(fileName);
    // The default sheets are linked by bare name, which the browser looks up in the page's own
    // folder. The result is not used: a sheet that could not be copied does not stop the page from
    // being saved.
    installStyleSheets(QFileInfo(path).absolutePath());
    if (!TextFiles::write(path, html(), error,
                          m_ownerOnly ? TextFiles::Access::OwnerOnly : TextFiles::Access::Kept))
        return false;
    if (savedPath)
        *savedPath = path;
    return true;
}

struct HtmlPageFile::Out {
    Out(const QString &path, bool ownerOnly)
        : file(path, TextFiles::Encoding::Utf8, ownerOnly ? TextFiles::Access::OwnerOnly : TextFiles::Access::Kept)
    {
        // Opened in the constructor's body, since why is declared after file and is not yet built
        // while file is. A failure is only noted here; commit() reports it.
        open = file.open(&why);
    }
    TextFiles::Writer file;
    bool open = false;
    QString why;
};

// The page is held by reference and must outlive this object. Its title, style sheet and
// owner-only setting are read here, so setOwnerOnly() has to come before; a later call does not
// reach the file.
HtmlPageFile::HtmlPageFile(HtmlReport &page, const QString &fileName)
    : m_page(page), m_path(QFileInfo(fileName).isAbsolute() ? fileName : ShopFolder::file(fileName)),
      m_out(std::make_unique<Out>(m_path, page.ownerOnly()))
{
    m_out->file.add(m_page.head());
}

// Defined here, where Out is complete, because unique_ptr needs the full type to delete it.
HtmlPageFile::~HtmlPageFile() = default;

void HtmlPageFile::rowAdded()
{
    // Counts first, so the first write comes with row 1024 and the next with row 2048. Headings or
    // markup added in between go out with the same piece.
    if (++m_rows % kRowsBetweenWrites == 0)
        m_out->file.add(m_page.takeBody());
}

bool HtmlPageFile::commit(QString *error, QString *savedPath)
{
    // Takes the rows left since the last full batch, and whatever followed them such as the
    // table's end, before the tail closes the page.
    m_out->file.add(m_page.takeBody());
    m_out->file.add(HtmlReport::tail());
    HtmlReport::installStyleSheets(QFileInfo(m_path).absolutePath());
    QString why = m_out->why;
    // When the open failed, the file's commit is not tried and why still holds the reason for the
    // open.
    if (!m_out->open || !m_out->file.commit(&why)) {
        if (error)
            *error = why;
        return false;
    }
    if (savedPath)
        *savedPath = m_path;
    return true;
}

bool HtmlReport::saveAndOpen(const QString &fileName, QString *error)
{
    QString path;
    if (!save(fileName, error, &path))
        return false;
    objectMod::ShellOpenFile(path);
    return true;
}

bool HtmlReport::installStyleSheets(const QString &folder)
{
    bool ok = true;
    for (const QString &name : {kTamrelCss, kFormalCss}) {
        const QString target = QDir(folder).filePath(name);
        if (QFile::exists(target))
            continue;  // the shop's own edits stay
        if (!QFile::copy(QStringLiteral(":/styles/") + name, target)) {
            ok = false;
            // One sheet that cannot be copied does not keep the other from being tried; the result
            // is true only if none failed.
            continue;
        }
        // A file copied out of Qt's resources comes out read-only, so the owner's write bit is set
        // to let the shop edit it.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return ok;
}
