#include "StandinErp.h"

#include "common/Errors.h"
#include "erp/SqliteLogon.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <functional>

namespace {

QAtomicInteger<int> g_counter;

// Runs `work` on a connection of its own to the file, inside one transaction.
void withDatabase(const QString& path, bool mustExist, const std::function<void(QSqlDatabase&)>& work)
{
    if (mustExist && !QFileInfo::exists(path))
        throw Error(QStringLiteral("Banco de dados não encontrado: %1").arg(path));
    const QString name = QStringLiteral("quintrel-standin-erp-%1").arg(g_counter.fetchAndAddRelaxed(1));
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            db.transaction();
            try {
                work(db);
                db.commit();
            } catch (const Error& error) {
                db.rollback();
                failure = error.message();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!failure.isEmpty())
        throw Error(failure);
}

void run(QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(db);
    bool ok = query.prepare(sql);
    if (ok) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok)
        throw Error(QStringLiteral("Erro no banco de dados de demonstração: %1").arg(query.lastError().text()));
}

QString pointerText(const QDateTime& time)
{
    return time.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString dateText(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

} // namespace

namespace StandinErp {

void createDatabase(const QString& path)
{
    if (QFileInfo::exists(path))
        throw Error(QStringLiteral("O arquivo já existe: %1").arg(path));
    QFile schemaFile(QStringLiteral(":/standin_erp/schema.sql"));
    if (!schemaFile.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Esquema do banco de demonstração não encontrado."));
    const QString schema = QString::fromUtf8(schemaFile.readAll());
    static const QRegularExpression separator(QStringLiteral("\\n/\\n"));
    withDatabase(path, false, [&](QSqlDatabase& db) {
        for (const QString& statement : schema.split(separator)) {
            QString sql = statement.trimmed();
            // Comment lines before a statement are not part of it.
            while (sql.startsWith(QLatin1String("--")))
                sql = sql.mid(sql.indexOf(QLatin1Char('\n')) + 1).trimmed();
            if (!sql.isEmpty())
                run(db, sql);
        }
    });
}

void addUser(const QString& path, const QString& name, const QString& password)
{
    const QByteArray salt = SqliteLogon::newSalt();
    const int iterations = SqliteLogon::DefaultIterations;
    const QByteArray hash = SqliteLogon::hashPassword(password, salt, iterations);
    withDatabase(path, true, [&](QSqlDatabase& db) {
        run(db, QStringLiteral("insert or replace into tavro_usuario (nome, sal, hash, iteracoes) values (?, ?, ?, ?)"),
            {name, QString::fromLatin1(salt), QString::fromLatin1(hash), iterations});
    });
}

void setHistorySequenceNext(const QString& path, qint64 next)
{
    withDatabase(path, true, [&](QSqlDatabase& db) {
        run(db, QStringLiteral("delete from sqlite_sequence where name = 'tavro_fin_sq_titulo_receberhist_bolecode'"));
        run(db, QStringLiteral("insert into sqlite_sequence (name, seq) values ('tavro_fin_sq_titulo_receberhist_bolecode', ?)"),
            {static_cast<qlonglong>(next - 1)});
    });
}

void execute(const QString& path, const QString& sql)
{
    withDatabase(path, true, [&](QSqlDatabase& db) { run(db, sql); });
}

void addDemoData(const QString& path, const QDateTime& now)
{
    const QDate today = now.date();
    withDatabase(path, true, [&](QSqlDatabase& db) {
        run(db, QStringLiteral("insert into tavro_mat_integracao_api values (?, ?)"), {1, QStringLiteral("Boleto Hibrido")});
        run(db, QStringLiteral("insert into tavro_mat_integracao_api values (?, ?)"), {2, QStringLiteral("Nota Fiscal")});

        for (const auto& [uf, zone] : {std::pair{"SP", "-03:00"}, {"MG", "-03:00"}, {"AM", "-04:00"}})
            run(db, QStringLiteral("insert into tavro_mat_estado values (?, ?)"),
                {QString::fromLatin1(uf), QString::fromLatin1(zone)});

        const QString cnpjUm = QStringLiteral("11222333000181");
        const QString cnpjDois = QStringLiteral("44555666000172");
        const QString cnpjTres = QStringLiteral("77888999000140");
        run(db, QStringLiteral("insert into tavro_fis_empresa values (?, ?, ?)"), {1, cnpjUm, QStringLiteral("SP")});
        run(db, QStringLiteral("insert into tavro_fis_empresa values (?, ?, ?)"), {2, cnpjDois, QStringLiteral("MG")});
        run(db, QStringLiteral("insert into tavro_fis_empresa values (?, ?, ?)"), {3, cnpjUm, QStringLiteral("SP")});
        run(db, QStringLiteral("insert into tavro_fis_empresa values (?, ?, ?)"), {4, cnpjTres, QStringLiteral("AM")});
        for (int company = 1; company <= 4; ++company) {
            run(db, QStringLiteral("insert into tavro_nfe_parametros values (?, ?, ?)"),
                {company, QStringLiteral("certificados/empresa%1.pfx").arg(company),
                 company == 1 ? DemoCertificatePassword : QStringLiteral("senha-do-certificado-%1").arg(company)});
        }

        const QString recurso = QStringLiteral("insert into tavro_mat_integracao_recurso values (?, ?, ?, ?, ?, ?, ?)");
        run(db, recurso, {10, 1, cnpjUm, QStringLiteral("Retorno"), pointerText(now.addSecs(-600)), 5,
                          QStringLiteral("Retorno|11222333000181|Aguardando Próxima Consulta...")});
        run(db, recurso, {11, 1, cnpjDois, QStringLiteral("Retorno"), pointerText(now.addSecs(-3600)), 30, QString()});
        run(db, recurso, {12, 1, cnpjUm, QStringLiteral("Remessa"), pointerText(now), 5, QString()});
        run(db, recurso, {13, 2, cnpjTres, QStringLiteral("Retorno"), pointerText(now), 5, QString()});

        run(db, QStringLiteral("insert into tavro_fin_conta_corrente values (?, ?, ?, ?, ?)"),
            {100, QStringLiteral("Empresa Um Comércio Ltda"), QStringLiteral("São Paulo"), QStringLiteral("01310100"),
             QStringLiteral("SP")});
        run(db, QStringLiteral("insert into tavro_fin_conta_corrente values (?, ?, ?, ?, ?)"),
            {200, QStringLiteral("Empresa Dois Indústria S.A."), QStringLiteral("Belo Horizonte"),
             QStringLiteral("30130000"), QStringLiteral("MG")});
        run(db, QStringLiteral("insert into tavro_fin_banco values (?, ?)"), {341, 100});

        const QString cobranca = QStringLiteral("insert into tavro_fin_parametros_cobranca values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int account : {100, 200}) {
            run(db, cobranca, {account, 1, 1, QStringLiteral("client-id-%1").arg(account),
                               QStringLiteral("client-secret-%1").arg(account),
                               QStringLiteral("certificados/conta%1.crt").arg(account),
                               QStringLiteral("certificados/conta%1.key").arg(account),
                               QStringLiteral("pix-%1@exemplo.com.br").arg(account), 9});
        }

        const QString titulo = QStringLiteral(
            "insert into tavro_fin_titulo_receber (sequencial_titulo_receber, numero_titulo, codigo_empresa, "
            "codigo_banco, sequencial_conta_corrente, id_especie_cobranca, valor_titulo, data_baixa, data_vencimento, "
            "qr_code_id_location, qr_code_id_tx) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const QVariant none;
        run(db, titulo, {1001, QStringLiteral("NF-1001"), 1, 341, 100, 1, 150.75, none, dateText(today.addDays(5)), 7, none});
        run(db, titulo, {1002, QStringLiteral("NF-1002"), 1, 341, 100, 1, 10.50, none, dateText(today), 12345678, none});
        run(db, titulo, {1003, QStringLiteral("NF-1003"), 1, 341, 100, 1, 99.90, dateText(today.addDays(-1)),
                         dateText(today.addDays(-2)), 20001, QStringLiteral("txidjaliquidado0000000000001")});
        run(db, titulo, {1004, QStringLiteral("NF-1004"), 1, 341, 100, 1, 42.00, none, dateText(today.addDays(-20)), 20002, none});
        run(db, titulo, {2001, QStringLiteral("NF-2001"), 2, 341, 200, 1, 1234.56, none, dateText(today.addDays(10)), 30001, none});
    });
}

} // namespace StandinErp
