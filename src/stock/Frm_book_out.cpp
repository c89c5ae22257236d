/*
 * Sets the shared batch window up for returns through the Kind given to its base, and opens the
 * batch last, once the window is laid out.
 */
#include "stock/Frm_book_out.h"

#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QLineEdit>

REGISTER_WINDOW_WITH_RIGHT(Frm_book_out, 12, "退書建立");

Frm_book_out::Frm_book_out() : StockBatchWindow(StockBatch::Kind::Return)
{
    publicMod::setTabOrder({BarTxt, Txt});
    resize(twipsToPixels(13575, this), twipsToPixels(6390, this));
    publicMod::CenterForm(this, 0, -500);
    openBatch();
}
