#pragma once
// The points packages of 點數設定 as their editor and the points purchase
// keep them: the category limit (限類, 不折) of the category tick list, and
// the checks of a package before it is written. Free of widgets.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace PointPackages {

// 限類 and 不折 of a package: 不折 names the unticked categories in list
// order, joined by "," (empty when every category is ticked), and 限類 is "0"
// when 不折 is empty, "1" otherwise.
struct CategoryLimit {
    QString limited;   // 限類
    QString unticked;  // 不折
};
// ticked[i] belongs to categories[i]; a category without a flag counts ticked.
CategoryLimit encodeTicks(const QStringList &categories, const QList<bool> &ticked);
// The ticks a stored limit gives the categories: 限類 exactly "0" ticks every
// one whatever 不折 holds; otherwise a category is unticked when 不折 names it
// as a whole name (CumulativeRules::listsCategory), as the counter reads it.
QList<bool> ticksFrom(const QStringList &categories, const QString &limited, const QString &unticked);

// The editor's boxes: Txt[0] 元, [1] 點, [2] 折數, [3] 免本, [4] 新金,
// [5] 次金, [6] 舊金.
struct Form {
    std::array<QString, 7> Txt;
    bool anyCategoryTicked = false;
};
struct Refusal {
    int box = -1;  // the Txt index to focus; -1 for the category ticks
    QString message;
};
// The first check the form fails: the editor's seven checks in their order
// (折數 a number, 免本 a number, 折數 from 0 to 100, the three rents numbers,
// a category ticked), then every box a whole number in box order; an empty
// 元 or 點 stands for 0.
std::optional<Refusal> firstRefusal(const Form &form);

// The captions of the boxes as the list heads them.
QString caption(int box);

}  // namespace PointPackages
