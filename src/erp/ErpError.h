#pragma once

#include "common/Errors.h"

// An error of the ERP database layer. The message is the driver's or the
// database's own text and never the statement that failed: statements may
// carry secrets (the role password).
class ErpError : public Error {
public:
    explicit ErpError(QString message, bool connectionLost = false)
        : Error(std::move(message)), m_connectionLost(connectionLost)
    {
    }

    bool connectionLost() const noexcept { return m_connectionLost; }

private:
    bool m_connectionLost;
};
