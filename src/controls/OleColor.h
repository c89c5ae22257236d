#pragma once
// Colours as the shop's stored screens give them: 0x00BBGGRR (red in the low
// byte), or 0x80000000 plus a system colour index (0x8000000F the button face),
// which follows the application palette.

#include <QColor>
#include <QtGlobal>

// The plain colour of an OLE colour; an invalid QColor when it cannot be
// translated (an unknown system colour index or a high byte other than 0x80).
QColor oleColor(quint32 ole);

// The OLE value of a plain colour (0x00BBGGRR).
quint32 toOleColor(const QColor &colour);
