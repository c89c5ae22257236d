#pragma once
// The rights of a staff account: U1..U50 of 員工權限. Forty-six carry a
// caption and are edited as ticks; U47..U50 have none, are kept as they are
// and gate nothing. The main menu's buttons name the right they need
// (Frm_menu::buttonSpecs).

#include <QString>
#include <QStringList>
#include <QVariant>

namespace StaffRights {

constexpr int kEdited = 46;  // U1..U46 are ticks
constexpr int kStored = 50;  // U1..U50 are columns

// The caption of right n (1..46) as the rights list shows it; empty otherwise.
QString caption(int n);
// All 46 captions, right 1 first.
const QStringList &captions();
// The column of right n ("U7").
QString column(int n);

// A stored value shows ticked only when it is exactly 1 (the login grants any
// non-zero value: StaffLogin).
bool ticked(const QVariant &stored);

}  // namespace StaffRights
