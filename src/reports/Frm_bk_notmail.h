#pragma once
// E-Mail 催書: the members holding overdue books; each ticked member gets one
// reminder (an XHTML page of the overdue books) through the shop's account.

#include "reports/MailWindow.h"

class Frm_bk_notmail : public MailWindow {
    Q_OBJECT
public:
    Frm_bk_notmail();

protected:
    void loadList() override;
    void startSending() override;
};
