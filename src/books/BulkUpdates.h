#pragma once
// 條件式變更書籍內容: one field of many 店內書籍 rows changed at once, in
// three forms (A; when A then B; when A and B then C). Each form is checked
// first (the refusal and its box, or for form A the question to ask) and then
// runs as one set-based UPDATE whose count of changed books is shown. Fields
// are taken from the fixed lists by index; typed values travel as parameters
// and are read strictly by the column's kind.

#include "core/Msg.h"
#include "db/PostingResult.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace BulkUpdates {

enum class Kind { Number, Text, Time, Date, Year };

struct Field {
    QString item;      // as the list shows it
    QString column;    // the 店內書籍 column (建檔日期 for 建檔年度)
    Kind kind;
    QString question;  // the opening of form A's question
};

// The lists of Cmba (A, 22 items), Cmbb (B, 19) and Cmbd (C, 18).
const QList<Field> &listA();
const QList<Field> &listB();
const QList<Field> &listC();

// What choosing an item of list A puts into value A and the new value of A.
struct Defaults {
    QString value, newValue;
};
Defaults defaultsOf(int indexA);

enum class Form { A, AThenB, ABThenC };

// The boxes of the panel: list indexes and typed texts.
struct Request {
    int fieldA = -1;
    QString valueA;    // TxtU(0)
    QString newA;      // TxtU(1), form A
    int fieldB = -1;
    QString valueB;    // TxtU(4), form A+B
    QString newB;      // TxtU(2), form A-then-B
    int fieldC = -1;
    QString newC;      // TxtU(5), form A+B-then-C
};

struct Plan {
    bool silent = false;    // an index outside its list: nothing, no message
    QString refusal;        // the message that stops the run
    Msg::Icon icon = Msg::NoIcon;
    QString title;
    QString question;       // form A: asked with Yes and No, title "變更內容值"
    QString sql;
    QVariantList params;
    bool runs() const { return !silent && refusal.isEmpty(); }
};
Plan plan(Form form, const Request &request);
// Runs a plan that runs(); the count is the books changed.
PostingResult run(const Plan &plan);

// "系統已更動內容完成." with the number of books changed.
QString doneMessage(qint64 count);

}  // namespace BulkUpdates
