#pragma once
// A text box of several lines with a vertical scroll bar, read and written
// like a one-line box. Its lines are joined by CR LF, as the shop database
// stores notes; every other character is read as typed (a no-break space too).

#include "ui/TextBoxGuard.h"

#include <QPlainTextEdit>

class MemoBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoBox(QWidget *parent = nullptr) : QPlainTextEdit(parent)
    {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setTabChangesFocus(true);
    }

    QString text() const { return TextBoxGuard::textOf(this).replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }
    void setText(const QString &text)
    {
        setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
};
