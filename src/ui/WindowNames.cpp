/*
 * Builds one constant list of window names, written out as text, and hands that same list to every
 * caller. Nothing here creates a window or refers to a window class: a name is tied to its window
 * only by its spelling, so the compiler can't notice when the two drift apart. The list is filled
 * inside the function that returns it, so it needs no set-up call and depends on no other file's
 * start-up order.
 */
#include "ui/WindowNames.h"

namespace WindowNames {

// Compare names exactly as they are spelled here. Upper and lower case are mixed, and
// QStringList::contains is case-sensitive by default, so "Frm_chartbox" does not match
// "Frm_ChartBox".
const QStringList &all()
{
    // Filled once, on the first call; C++ makes a second thread arriving meanwhile wait until the
    // list is complete. The groups only help the reader, since callers get one flat list. Within
    // each group names run in character-code order, so capitals come before the underscore and the
    // underscore before small letters: "Frm_bk_Repeat" stands before "Frm_bk_addday", and
    // "Frm_books_volchk" before "Frm_booksall". Keeping that order makes a name entered twice easy
    // to spot, as the list itself would accept it without a word.
    static const QStringList names{
        QStringLiteral("TamrelMDI"),
        // The main window, start-up, login, menu and their helper windows
        QStringLiteral("Frm_ChartBox"), QStringLiteral("Frm_ShowMsg"), QStringLiteral("Frm_dayover"),
        QStringLiteral("Frm_hourtalk"), QStringLiteral("Frm_login"), QStringLiteral("Frm_menu"),
        QStringLiteral("Frm_plswait"), QStringLiteral("Frm_rss"), QStringLiteral("Frm_showver"),
        QStringLiteral("Frm_talkuserbk"),
        // Books, stock and word lists
        QStringLiteral("Frm_bkcheckname"), QStringLiteral("Frm_book_out"), QStringLiteral("Frm_books"),
        QStringLiteral("Frm_books_chk"), QStringLiteral("Frm_books_in"), QStringLiteral("Frm_books_log"),
        QStringLiteral("Frm_books_sum"), QStringLiteral("Frm_books_volchk"), QStringLiteral("Frm_booksall"),
        QStringLiteral("Frm_fastedit"), QStringLiteral("Frm_sabkmy"), QStringLiteral("Frm_tools"),
        QStringLiteral("Frm_toolsa"), QStringLiteral("Frm_toolsb"), QStringLiteral("Frm_toolsc"),
        QStringLiteral("Frm_toolsd"), QStringLiteral("Frm_toolse"), QStringLiteral("Frm_toolsf"),
        QStringLiteral("Frm_toolsg"), QStringLiteral("Frm_xlsbartobks"),
        // Rental rules, reports and mailings
        QStringLiteral("Frm_OrderAllco"), QStringLiteral("Frm_amtover_set"), QStringLiteral("Frm_bk_Repeat"),
        QStringLiteral("Frm_bk_addday"), QStringLiteral("Frm_bk_bksday"), QStringLiteral("Frm_bk_dir"),
        QStringLiteral("Frm_bk_down"), QStringLiteral("Frm_bk_fastdir"), QStringLiteral("Frm_bk_in_out"),
        QStringLiteral("Frm_bk_month"), QStringLiteral("Frm_bk_newmail"), QStringLiteral("Frm_bk_nothome"),
        QStringLiteral("Frm_bk_notmail"), QStringLiteral("Frm_bk_offday"), QStringLiteral("Frm_bk_secvip"),
        QStringLiteral("Frm_bk_setco"), QStringLiteral("Frm_bk_setcoday"), QStringLiteral("Frm_bk_setdisc"),
        QStringLiteral("Frm_bk_sethome"), QStringLiteral("Frm_bk_sethour"), QStringLiteral("Frm_bk_setmin"),
        QStringLiteral("Frm_bk_setmon"), QStringLiteral("Frm_bk_setvip"), QStringLiteral("Frm_bk_status"),
        QStringLiteral("Frm_feedbacklog"), QStringLiteral("Frm_feedbackset"),
        QStringLiteral("Frm_feedbackuse"), QStringLiteral("Frm_mybk"), QStringLiteral("Frm_spayamt"),
        // Members and the counter
        QStringLiteral("Frm_user_Hco"), QStringLiteral("Frm_user_Hobj"), QStringLiteral("Frm_user_HobjGo"),
        QStringLiteral("Frm_user_add"), QStringLiteral("Frm_user_addday"), QStringLiteral("Frm_user_bk"),
        QStringLiteral("Frm_user_bkdir"), QStringLiteral("Frm_user_bkedit"),
        QStringLiteral("Frm_user_bkindex"), QStringLiteral("Frm_user_csbkdir"),
        QStringLiteral("Frm_user_discadd"), QStringLiteral("Frm_user_fdayset"),
        QStringLiteral("Frm_user_hour"), QStringLiteral("Frm_user_hourend"), QStringLiteral("Frm_user_input"),
        QStringLiteral("Frm_user_inputa"), QStringLiteral("Frm_user_monadd"),
        QStringLiteral("Frm_user_monedit"), QStringLiteral("Frm_user_onvip"),
        QStringLiteral("Frm_user_payout"), QStringLiteral("Frm_user_pw"), QStringLiteral("Frm_user_rkey"),
        QStringLiteral("Frm_user_sales"), QStringLiteral("Frm_user_selindex"),
        QStringLiteral("Frm_user_shop"), QStringLiteral("Frm_user_shoplog"),
        QStringLiteral("Frm_user_tellbk"), QStringLiteral("Frm_user_today"), QStringLiteral("Frm_user_upbks"),
        QStringLiteral("Frm_user_vipadd"), QStringLiteral("Frm_user_vipco"),
        QStringLiteral("Frm_user_vipedit"), QStringLiteral("Frm_user_vipmonelog"),
        QStringLiteral("Frm_user_vippitelog"), QStringLiteral("Frm_user_vippjt"),
        QStringLiteral("Frm_user_vippjtset"), QStringLiteral("Frm_user_viptellme"),
        QStringLiteral("Frm_user_viptemp"), QStringLiteral("Frm_vipcoedit"), QStringLiteral("Frm_vipddc"),
        QStringLiteral("Frm_vipfeededit"), QStringLiteral("Frm_zipcode"),
        // Booths
        QStringLiteral("Frm_chs_addhours"), QStringLiteral("Frm_chs_addpepo"),
        QStringLiteral("Frm_chs_baseset"), QStringLiteral("Frm_chs_close"), QStringLiteral("Frm_chs_dayover"),
        QStringLiteral("Frm_chs_shop"), QStringLiteral("Frm_chs_start"), QStringLiteral("Frm_chs_statflag"),
        QStringLiteral("Frm_chs_tosysid"), QStringLiteral("Frm_chs_translog"),
        QStringLiteral("Frm_chs_transorder"),
        // Sales
        QStringLiteral("Frm_shop_co"), QStringLiteral("Frm_shop_set"),
        // Staff
        QStringLiteral("Frm_work_go"), QStringLiteral("Frm_work_godir"), QStringLiteral("Frm_work_power"),
        // Maintenance
        QStringLiteral("Frm_db_admin"), QStringLiteral("Frm_db_bklogclear"), QStringLiteral("Frm_db_clear"),
        QStringLiteral("Frm_systs_a"), QStringLiteral("Frm_systs_b"), QStringLiteral("Frm_systs_c"),
    };
    // The reference stays good after the return because the list is static, not a local that ends
    // with the call. It is const, so no caller can add a name at run time; a new one has to be
    // entered above.
    return names;
}

}  // namespace WindowNames
