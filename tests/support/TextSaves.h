#pragma once
// A text typed into one box of an editor and saved: the rows of the tests
// that hold each kind of text to the reader's rules (control characters,
// lengths) as the editor posts it. A member's form with every box an add
// requires filled; one box typed.
#include "db/PostingResult.h"
#include "members/MemberRecords.h"

#include <QMetaType>
#include <functional>

namespace TextSaves {

using Save = std::function<PostingResult(const QString &typed)>;

inline MemberRecords::MemberForm member()
{
    MemberRecords::MemberForm f;
    f.date = QStringLiteral("03-14-2026");
    f.kind = QStringLiteral("點數");
    f.card = QStringLiteral("V000000001");
    f.protect = QStringLiteral("N");
    f.name = QStringLiteral("王小明");
    f.right = QStringLiteral("2");
    return f;
}

// The member added with the box typed.
inline Save memberBox(QString MemberRecords::MemberForm::*box)
{
    return [box](const QString &typed) {
        MemberRecords::MemberForm f = member();
        f.*box = typed;
        return MemberRecords::addMember(f);
    };
}

}  // namespace TextSaves

Q_DECLARE_METATYPE(TextSaves::Save)
