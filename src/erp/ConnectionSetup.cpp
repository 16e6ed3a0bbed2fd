#include "erp/ConnectionSetup.h"

#include "erp/ErpConnection.h"
#include "erp/ErpStatements.h"

#include <cmath>

double companyNumber(const QString& text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0.0;
}

void runConnectionSetup(ErpConnection& sender)
{
    // Oracle's role statement takes no binds, so the password is pasted into
    // it; PostgreSQL's takes it as a bind. A setting that could change the
    // statement is refused on every database, also on those without roles,
    // which have no such statement.
    const QString& password = sender.settings().rolePassword();
    ErpSettings::checkRolePassword(password);
    if (sender.dialect() == ErpDialect::Oracle)
        sender.executeText(ErpStatement::SetRole, ErpStatement::text(sender.dialect(), ErpStatement::SetRole) + password);
    else if (ErpStatement::exists(sender.dialect(), ErpStatement::SetRole))
        sender.execute(ErpStatement::SetRole, {ErpBind::text(QStringLiteral("senha"), password)});
    sender.execute(ErpStatement::SetNlsParameters);
    sender.execute(ErpStatement::SetEmpresa,
                   {ErpBind::number(QStringLiteral("empresa"),
                                    companyNumber(sender.Params().value(ErpParameters::DefaultCompany)))});
}
