#pragma once
// The HTML report pages: a head linking the shop's style sheet (Tamrel.css, or
// Formal.css for the formal pages), every value escaped, written in UTF-8 and
// opened in the browser. The default style sheets ship with the program and
// are copied into the shop folder when missing, where the shop may edit them.
//
//     HtmlReport page(QStringLiteral("進退書記錄"), HtmlReport::kFormalCss);
//     page.beginTable();
//     page.headerRow({...});
//     page.row({...});
//     page.endTable();
//     if (!page.saveAndOpen(QStringLiteral("order.html"), &error)) ...

#include <QString>
#include <QStringList>
#include <memory>

class HtmlReport {
public:
    static inline const QString kTamrelCss = QStringLiteral("Tamrel.css");
    static inline const QString kFormalCss = QStringLiteral("Formal.css");

    explicit HtmlReport(const QString &title, const QString &styleSheet = kTamrelCss);

    static QString escape(const QString &value);

    void heading(const QString &text, int level = 2);
    void paragraph(const QString &text, const QString &cssClass = {});
    void beginTable(const QString &cssClass = {});
    void headerRow(const QStringList &captions);
    // One row of values; an empty value shows as an empty cell (&nbsp;).
    void row(const QStringList &cells, const QString &cssClass = {});
    // Rows set their figures (amounts, counts) right-aligned, as money is read,
    // under every heading of the last header row but a code or date column.
    void setFiguresRight(bool on);
    // The same led by a number cell (a listing's row number).
    void numberedRow(int number, const QStringList &cells);
    void endTable();
    // Markup the program itself makes (never a value from the database or a user).
    void raw(const QString &markup);

    // A page holding personal data (ID numbers, birthdays, addresses) is
    // written readable by its owner only.
    // A page written as it is made (HtmlPageFile) takes it from the page it is given.
    void setOwnerOnly(bool ownerOnly) { m_ownerOnly = ownerOnly; }
    bool ownerOnly() const { return m_ownerOnly; }

    QString html() const;
    // The page in pieces, for one written as it is made (a file too long to
    // hold whole): head(), then each takeBody() (the body added since the
    // last, given once), then tail(). Together they are html().
    QString head() const;
    QString takeBody();
    static QString tail();
    // A bare file name goes into the shop folder; the style sheets are put
    // beside the page when missing there.
    bool save(const QString &fileName, QString *error = nullptr, QString *savedPath = nullptr);
    bool saveAndOpen(const QString &fileName, QString *error = nullptr);

    // Copies the default style sheets into folder where they are missing.
    static bool installStyleSheets(const QString &folder);

private:
    // Appends a value escaped, or &nbsp; for an empty one.
    void cell(const QString &value, bool right = false);

    QString m_title;
    QString m_styleSheet;
    QString m_body;
    QStringList m_headings;
    bool m_ownerOnly = false;
    bool m_figuresRight = false;
};

// A page written to its file as it is made, for a listing too long to hold
// whole: the head at once, the body the page has gathered every
// kRowsBetweenWrites rows (rowAdded), and the tail at commit(), which alone
// puts the file in place (a bare name in the shop folder, the style sheets
// beside it). A run that stops or fails before commit() leaves the page
// there before it, and nothing of its own.
//
//     HtmlReport page(title);
//     HtmlPageFile file(page, QStringLiteral("SumALL.html"));
//     page.beginTable();
//     for (each row) { page.row(cells); file.rowAdded(); }
//     page.endTable();
//     if (!file.commit(&error, &path)) ...
class HtmlPageFile {
public:
    static constexpr int kRowsBetweenWrites = 1024;
    HtmlPageFile(HtmlReport &page, const QString &fileName);
    ~HtmlPageFile();
    HtmlPageFile(const HtmlPageFile &) = delete;
    HtmlPageFile &operator=(const HtmlPageFile &) = delete;

    void rowAdded();
    bool commit(QString *error = nullptr, QString *savedPath = nullptr);

private:
    HtmlReport &m_page;
    QString m_path;
    struct Out;
    std::unique_ptr<Out> m_out;
    qint64 m_rows = 0;
};
