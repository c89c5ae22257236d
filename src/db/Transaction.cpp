#include "db/Transaction.h"

#include "db/ShopDb.h"

Transaction::Transaction() : m_open(true)
{
    shopDb().begin();
}

Transaction::~Transaction()
{
    if (m_open)
        shopDb().rollback();
}

bool Transaction::commit()
{
    if (!m_open)
        return false;
    m_open = false;
    return shopDb().commit();
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    shopDb().rollback();
}

bool Transaction::failed() const
{
    return shopDb().transactionFailed();
}
