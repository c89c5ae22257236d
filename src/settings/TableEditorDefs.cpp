/*
 * Builds the descriptions of the editor's tables once, on first use, and hands them out by code.
 * Small helpers turn UTF-8 literals into fields and word tables, and build() appends the tables
 * one after another. A lookup takes code minus one as the position in that list, so the order of
 * the appends and the codes written in them must agree. The descriptions are read-only afterwards,
 * and callers get pointers into the one shared list.
 */
#include "settings/TableEditorDefs.h"

namespace TableEditorDefs {

namespace {

using Fields = QList<EditorField>;

// Fields whose label begins with the column's name.
Fields named(const QList<std::pair<const char *, const char *>> &columnsAndHints)
{
    // The pair {"書名", "(字元)"} becomes the label "書名*(字元)" over the column 書名. The "*" matters
    // because EditorField::name() cuts the label there to get 書名 back. The template label stays
    // empty, so formLabel() falls back to the label.
    Fields out;
    for (const auto &[column, hint] : columnsAndHints) {
        const QString c = QString::fromUtf8(column);
        out << EditorField{c + QStringLiteral("*") + QString::fromUtf8(hint), c, {}};
    }
    return out;
}

// For a field whose label is written out whole, above all where its words differ from the column,
// such as 抵押物品 shown over the column 抵押. Without a templateLabel the empty form of a new row shows
// the same label.
EditorField field(const char *label, const char *column, const char *templateLabel = nullptr)
{
    return {QString::fromUtf8(label), QString::fromUtf8(column),
            templateLabel ? QString::fromUtf8(templateLabel) : QString()};
}

// A table of one column, where a single name serves as button, table, title, list column and
// field. The empty order leaves the list in row id order, and rows may be added.
EditorTable wordList(int code, const char *name)
{
    const QString n = QString::fromUtf8(name);
    return {code, n, n, n, {n}, {}, {EditorField{n + QStringLiteral("*(字元)"), n, {}}}, true};
}

// Append new tables at the end with the next code. One put in between would shift the positions of
// those after it, and table() would then answer with the wrong description for their codes.
QList<EditorTable> build()
{
    const char *number = "(數字)";
    const char *chars = "(字元)";
    const char *text = "(文字)";
    QList<EditorTable> t;

    // The members are given by position: code, button, table, title, list columns, order, fields,
    // inserts. Button and table may differ, as here, where 新增書籍 opens the table 店內書籍. The order of
    // the fields is the order of the grid's rows, and the texts given to TableEditor::insert and
    // save follow it, so 建檔日期 is row 1 here.
    t << EditorTable{1, QStringLiteral("新增書籍"), QStringLiteral("店內書籍"), QStringLiteral("新增書籍"),
                     {QStringLiteral("國際書碼"), QStringLiteral("建檔日期")}, QStringLiteral("建檔日期 DESC"),
                     Fields{field("建檔日期*(日期)", "建檔日期")}
                         + named({{"國際書碼", chars}, {"類別", chars}, {"櫃位", chars}, {"店內書碼", chars},
                                  {"書商代碼", chars}, {"書名", chars}, {"系列", chars}, {"作者", chars},
                                  {"出版社", chars}, {"集數", number}, {"定價", number}, {"庫存", number}})
                         + Fields{field("借出*(-1=內外借,0=當日,2=2天後)", "借出"),
                                  field("時間*(22:00:00 下午10點才可外借)", "時間"),
                                  field("年禁*(1=18禁,0=非18禁)", "年禁")},
                     true};
    // The name is also the table and the column in the shop database, so changing it changes what
    // is read and written, not just the caption.
    t << wordList(2, "抵押物品");
    t << EditorTable{3, QStringLiteral("商品類別"), QStringLiteral("商品類別"), QStringLiteral("商品類別"),
                     {QStringLiteral("類別")}, {}, named({{"類別", chars}}), true};
    // The empty list columns make the list show every column of the table, whereas 商品類別 above
    // names the single one it shows.
    t << EditorTable{4, QStringLiteral("商品項目"), QStringLiteral("商品項目"), QStringLiteral("商品項目"), {},
                     QStringLiteral("類別"),
                     named({{"類別", chars}, {"項目", chars}, {"單價", number}, {"庫存", number}}), true};
    // These six take the codes 5 to 10 in the order they are chained.
    t << wordList(5, "備註") << wordList(6, "櫃位") << wordList(7, "類別") << wordList(8, "出版社")
      << wordList(9, "作者") << wordList(10, "系列");
    // The button says 商家, while the table and the list caption are 書商. The list shows just the
    // names; the other columns appear in the field grid.
    t << EditorTable{11, QStringLiteral("商家"), QStringLiteral("書商"), QStringLiteral("書商"),
                     {QStringLiteral("書商名稱")}, QStringLiteral("書商名稱"),
                     named({{"書商代碼", chars}, {"書商名稱", chars}, {"統一編號", chars}, {"負責人", chars},
                            {"電話", chars}, {"傳真", chars}, {"手機", chars}, {"地址", chars}, {"備註", chars},
                            {"備註A", chars}, {"備註B", chars}, {"備註C", chars}, {"備註D", chars}}),
                     true};
    t << EditorTable{12, QStringLiteral("點數設定"), QStringLiteral("點數設定"), QStringLiteral("點數設定"), {},
                     QStringLiteral("元"), named({{"元", number}, {"點", number}}), true};
    t << EditorTable{13, QStringLiteral("包月設定"), QStringLiteral("包月設定"), QStringLiteral("包月設定"), {},
                     QStringLiteral("月"), named({{"月", number}, {"元", number}}), true};
    t << EditorTable{14, QStringLiteral("包時設定"), QStringLiteral("包時收費設定"), QStringLiteral("包時收費設定"),
                     {}, QStringLiteral("時"), named({{"時", number}, {"元", number}}), true};
    t << EditorTable{15, QStringLiteral("折數設定"), QStringLiteral("折數設定"), QStringLiteral("折數設定"), {},
                     QStringLiteral("月份"), named({{"月份", number}, {"元", number}, {"折數", number}}), true};
    // The text after the "*" is a hint for the person typing, such as 0:不採,1:採用 for 基數. It is part
    // of the label alone: EditorField keeps no list of allowed values.
    t << EditorTable{16, QStringLiteral("計時設定"), QStringLiteral("計時收費設定"), QStringLiteral("計時收費設定"),
                     {}, QStringLiteral("項目"),
                     named({{"項目", "(字元)限:計時.包廂"}, {"分", number}, {"元", number}, {"未滿", "(數字)N分"},
                            {"基數", "(數字)0:不採,1:採用"}, {"滿分", "(數字)N分"}, {"折數", number}}),
                     true};
    // Three names that don't all agree: button and title are 促銷設定, the table is 折扣設定.
    t << EditorTable{17, QStringLiteral("促銷設定"), QStringLiteral("折扣設定"), QStringLiteral("促銷設定"), {},
                     QStringLiteral("項目"),
                     named({{"項目", "(字元)限:包時.計時.包廂"}, {"滿分", number}, {"折扣", number}}), true};
    // The last fields go through field() because their labels are not the column names: 租書優惠折扣
    // writes 折扣 and 自動扣押金 writes 租扣押. The stored 密碼 is shown as passCodeMask() instead of its
    // value.
    t << EditorTable{18, QStringLiteral("新增客戶"), QStringLiteral("客戶資料"), QStringLiteral("客戶資料"),
                     {QStringLiteral("類別"), QStringLiteral("姓名"), QStringLiteral("卡號")},
                     QStringLiteral("類別, 姓名"),
                     Fields{field("日期*(日期) 2007/11/01", "日期")}
                         + named({{"類別", "(文字)限 零租,點數,包月"}, {"卡號", text}, {"保密", "(數字)限 0:否,1:是"},
                                  {"密碼", text}, {"姓名", text}, {"性別", "(文字)限 男,女"},
                                  {"生日", "(文字)限 民國年月日961101"}, {"身份證", text}, {"電話", text},
                                  {"手機", text}, {"信箱", text}, {"地址", text}, {"備註", text},
                                  {"租書次數", number}, {"消費金額", number}, {"逾期次數", number},
                                  {"租欠金額", number}})
                         + Fields{field("抵押物品*(文字)", "抵押"), field("租況*(文字)限 普通,停租", "租況"),
                                  field("押金*(數字)", "押金"), field("租書優惠折扣*(數字)100%", "折扣"),
                                  field("自動扣押金*(數字)限 0:否,1:是", "租扣押")},
                     true};
    // 書價 is the one field here with a template label: the empty form of a new row reads 計價模式, a
    // stored row reads 租價模式, and both write the column 書價. The four list columns tell apart rules
    // that share member and book class but differ in price range.
    t << EditorTable{19, QStringLiteral("租費設定"), QStringLiteral("租書設定"), QStringLiteral("租書設定"),
                     {QStringLiteral("會員類別"), QStringLiteral("書籍類別"), QStringLiteral("書低價"),
                      QStringLiteral("書高價")},
                     QStringLiteral("會員類別, 書籍類別"),
                     named({{"會員類別", "(文字)限 零租,點數,包月,內閱"}, {"書籍類別", text}, {"內閱", "(數字)租金"},
                            {"外租", "(數字)租金"}, {"本數", "(數字)屬:包月"}, {"月份", "(數字)屬:包月"},
                            {"逾期", "(數字)罰金"}, {"損毀", "(數字)罰金"}, {"新舊", "(數字)新書轉舊書天數"},
                            {"舊內閱", "(數字)租金"}, {"舊外租", "(數字)租金"}, {"舊逾期", "(數字)罰金"},
                            {"舊損毀", "(數字)罰金"}, {"書低價", "(數字)金額"}, {"書高價", "(數字)金額"}})
                         + Fields{field("租價模式*(數字) 0:不採書價,1:採書價", "書價",
                                        "計價模式*(數字) 0:不採書價,1:採書價")},
                     true};
    // The list shows the classes and the range 書數N1 to 書數N2, by which rules for the same classes
    // can be told apart. Three labels are longer than their columns: 限還天數 writes 限天, 書箱天數 writes
    // 書箱 and 是否續租 writes 續租.
    t << EditorTable{20, QStringLiteral("天數設定"), QStringLiteral("還書設定"), QStringLiteral("還書設定"),
                     {QStringLiteral("會員類別"), QStringLiteral("書籍類別"), QStringLiteral("書數N1"),
                      QStringLiteral("書數N2")},
                     QStringLiteral("會員類別, 書籍類別"),
                     named({{"會員類別", "(文字)限 零租,點數,包月,內閱"}, {"書籍類別", text}, {"書數N1", number},
                            {"書數N2", number}})
                         + Fields{field("限還天數*(數字)", "限天"), field("書箱天數*(數字)", "書箱"),
                                  field("是否續租*(數字) 點數 0:否,1:是", "續租"), field("次數*(數字) 點數", "次數"),
                                  field("停租*(數字) 當逾期超過N天停租", "停租")},
                     true};
    // The one table whose last value is false: 新增 is not offered for rental lines. The list puts
    // the latest 日期 first and sorts by 卡號 within equal dates.
    t << EditorTable{21, QStringLiteral("租書記錄"), QStringLiteral("外租內閱"), QStringLiteral("租書記錄"),
                     {QStringLiteral("日期"), QStringLiteral("卡號"), QStringLiteral("書名")},
                     QStringLiteral("日期 DESC, 卡號"),
                     named({{"員工", text}, {"日期", "(日期) 2007/11/01"}, {"租況", text}, {"卡號", text},
                            {"會員類別", text}, {"國際書碼", text}, {"書名", text}, {"集數", number},
                            {"書籍類別", text}, {"排放櫃位", text}, {"限還日期", "(日期) 2007/11/01"},
                            {"限還書箱", "(日期) 2007/11/01"}, {"還書日期", "(日期) 2007/11/01"}}),
                     false};
    return t;
}

}  // namespace

// The list is built at the first call and lives until the program ends. It is const and not
// rebuilt, so the pointers table() takes into it stay valid.
const QList<EditorTable> &tables()
{
    static const QList<EditorTable> all = build();
    return all;
}

// Code 1 is position 0 and code 21 is position 20. Other codes give nullptr, among them 0, the
// value TableEditor starts with before a table is picked, so callers must test the result.
const EditorTable *table(int code)
{
    return code >= 1 && code <= tables().size() ? &tables().at(code - 1) : nullptr;
}

// The same eight asterisks stand for any stored code, so its length doesn't show. A save
// recognises a code left alone by this text, so the grid and the engine must both take it from
// here.
QString passCodeMask()
{
    return QStringLiteral("********");
}

}  // namespace TableEditorDefs
