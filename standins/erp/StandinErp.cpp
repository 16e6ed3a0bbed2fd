#include "StandinErp.h"

#include "common/Errors.h"
#include "erp/ErpSettings.h"
#include "erp/SqliteLogon.h"

#include <QAtomicInteger>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QVariant>

#include <functional>

namespace {

// Connection names must be unique among calls that are open at the same time. Each withDatabase
// takes the next value atomically and appends it, giving names such as "quintrel-standin-erp-0",
// then "-1".
QAtomicInteger<int> g_counter;

// Runs `work` on a connection of its own, inside one transaction.
void withDatabase(const StandinErp::Destino& destino, bool mustExist, const std::function<void(QSqlDatabase&)>& work,
                  const QString& database = {})
{
    // Opening a missing SQLite file creates it. mustExist makes callers that expect an existing
    // database fail instead, with the path in the message. On PostgreSQL this check is skipped.
    if (!destino.isPostgres() && mustExist && !QFileInfo::exists(destino.sqlite))
        throw Error(QStringLiteral("Banco de dados não encontrado: %1").arg(destino.sqlite));
    const QString name = QStringLiteral("quintrel-standin-erp-%1").arg(g_counter.fetchAndAddRelaxed(1));
    QString failure;
    {
        // The handle lives in this inner block so that no QSqlDatabase copy remains when
        // removeDatabase runs after the block.
        QSqlDatabase db = QSqlDatabase::addDatabase(destino.isPostgres() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
        if (destino.isPostgres()) {
            db.setHostName(destino.servidor.host);
            db.setPort(destino.servidor.port);
            db.setUserName(destino.servidor.adminUser);
            db.setPassword(destino.servidor.adminPassword);
            // A non-empty `database` connects to another database of the same server.
            // createDatabase passes "postgres" here, and that same argument also turns the
            // transaction off.
            db.setDatabaseName(database.isEmpty() ? destino.database : database);
        } else {
            db.setDatabaseName(destino.sqlite);
        }
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            // CREATE DATABASE cannot run inside a transaction.
            const bool transaction = database.isEmpty();
            if (transaction)
                db.transaction();
            try {
                work(db);
                if (transaction)
                    db.commit();
            } catch (const Error& error) {
                if (transaction)
                    db.rollback();
                failure = error.message();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // A failure to open and a failure of the work both surface as one Error carrying the driver's
    // or the work's text.
    if (!failure.isEmpty())
        throw Error(failure);
}

// The values bind to the '?' marks in list order. A failure at exec or prepare raises an Error
// that carries the driver's error text.
void run(QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    // A statement without values runs as it is: PostgreSQL prepares no DDL.
    QSqlQuery query(db);
    bool ok = values.isEmpty() ? query.exec(sql) : query.prepare(sql);
    if (ok && !values.isEmpty()) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok)
        throw Error(QStringLiteral("Erro no banco de dados de demonstração: %1").arg(query.lastError().text()));
}

// The text written into the last-served column of the integration resource rows: day first, with
// seconds, in local wall-clock time.
QString pointerText(const QDateTime& time)
{
    return time.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// A statement file's statements: separated by a line holding only "/",
// comment lines before a statement left out.
QStringList statementsOf(const QString& resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Esquema do banco de demonstração não encontrado."));
    static const QRegularExpression separator(QStringLiteral("\\n/\\n"));
    QStringList statements;
    for (const QString& statement : QString::fromUtf8(file.readAll()).split(separator)) {
        QString sql = statement.trimmed();
        // Only comment lines at the start of a piece are dropped, one line per pass. A "--" line
        // that follows SQL stays in the statement.
        while (sql.startsWith(QLatin1String("--")))
            sql = sql.mid(sql.indexOf(QLatin1Char('\n')) + 1).trimmed();
        // An empty piece, such as the one after a trailing separator, is skipped.
        if (!sql.isEmpty())
            statements << sql;
    }
    return statements;
}

} // namespace

namespace StandinErp {

Destino Destino::postgres(const ServidorPg& servidor, const QString& database)
{
    // An empty SQLite path is what makes isPostgres() true for this destination.
    Destino destino{QString()};
    destino.servidor = servidor;
    destino.database = database;
    return destino;
}

QString Destino::tabela(const QString& nome) const
{
    return isPostgres() ? nome : QString(nome).replace(QLatin1Char('.'), QLatin1Char('_'));
}

void createDatabase(const Destino& destino)
{
    if (destino.isPostgres()) {
        withDatabase(destino, false, [&](QSqlDatabase& db) {
            // The name is quoted as an identifier by the driver, because CREATE DATABASE takes no
            // bind values.
            run(db, QStringLiteral("create database %1").arg(db.driver()->escapeIdentifier(destino.database, QSqlDriver::TableName)));
        }, QStringLiteral("postgres"));
        // The schema runs on a fresh connection to the new database, all in one transaction. If
        // any statement fails, none of the schema remains, although the empty database does.
        withDatabase(destino, true, [&](QSqlDatabase& db) {
            for (const QString& sql : statementsOf(QStringLiteral(":/standin_erp/postgresql.sql")))
                run(db, sql);
        });
        // This opens its own connection, so it runs only after the schema's transaction has
        // committed.
        setRolePassword(destino, ErpSettings().rolePassword());
        return;
    }
    // Without this check, withDatabase with mustExist false would open the existing file and add
    // the schema on top of it.
    if (QFileInfo::exists(destino.sqlite))
        throw Error(QStringLiteral("O arquivo já existe: %1").arg(destino.sqlite));
    withDatabase(destino, false, [&](QSqlDatabase& db) {
        for (const QString& sql : statementsOf(QStringLiteral(":/standin_erp/schema.sql")))
            run(db, sql);
    });
}

void addUser(const Destino& destino, const QString& name, const QString& password)
{
    if (destino.isPostgres()) {
        withDatabase(destino, true, [&](QSqlDatabase& db) {
            // Role statements take no binds: the name and the password go
            // in quoted by the driver.
            QSqlField literal(QStringLiteral("senha"), QMetaType(QMetaType::QString));
            literal.setValue(password);
            const QString role = db.driver()->escapeIdentifier(name, QSqlDriver::TableName);
            // The role joins tavro_user with noinherit, so its login alone carries none of that
            // role's privileges.
            run(db, QStringLiteral("create role %1 login noinherit password %2 in role tavro_user")
                        .arg(role, db.driver()->formatValue(literal)));
        });
        return;
    }
    // The salt and the hash are computed before the connection opens, and both are stored as
    // Latin-1 text next to the iteration count.
    const QByteArray salt = SqliteLogon::newSalt();
    const int iterations = SqliteLogon::DefaultIterations;
    const QByteArray hash = SqliteLogon::hashPassword(password, salt, iterations);
    withDatabase(destino, true, [&](QSqlDatabase& db) {
        // "insert or replace" makes adding an existing name overwrite its salt, hash and
        // iterations instead of failing.
        run(db, QStringLiteral("insert or replace into tavro_usuario (nome, sal, hash, iteracoes) values (?, ?, ?, ?)"),
            {name, QString::fromLatin1(salt), QString::fromLatin1(hash), iterations});
    });
}

void setRolePassword(const Destino& destino, const QString& password)
{
    if (!destino.isPostgres())
        return;
    withDatabase(destino, true, [&](QSqlDatabase& db) {
        // The upsert keyed on papel makes repeated calls overwrite the single digest. The stored
        // value is the lower-case hex SHA-256 of the UTF-8 password, 64 characters.
        run(db, QStringLiteral("insert into tavro.papel_senha (papel, digest) values ('tavro_user', ?) "
                               "on conflict (papel) do update set digest = excluded.digest"),
            {QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex())});
    });
}

void setHistorySequenceNext(const Destino& destino, qint64 next)
{
    withDatabase(destino, true, [&](QSqlDatabase& db) {
        if (destino.isPostgres()) {
            // With the third argument false, the sequence is not marked as called, so the next
            // nextval returns `next` itself.
            run(db, QStringLiteral("select setval('tavro_fin.sq_titulo_receberhist_bolecode', ?, false)"),
                {static_cast<qlonglong>(next)});
            return;
        }
        // The SQLite table's AUTOINCREMENT continues from the sequence value plus one. The old row
        // is deleted first so that only one row for the name remains.
        run(db, QStringLiteral("delete from sqlite_sequence where name = 'tavro_fin_sq_titulo_receberhist_bolecode'"));
        // The stored value is one less than wanted, so that the next insert gets `next`. For
        // example, with next 500 the stored value is 499 and the next row gets 500.
        run(db, QStringLiteral("insert into sqlite_sequence (name, seq) values ('tavro_fin_sq_titulo_receberhist_bolecode', ?)"),
            {static_cast<qlonglong>(next - 1)});
    });
}

void execute(const Destino& destino, const QString& sql)
{
    // The statement takes no binds, so it runs exactly as given, in a transaction of its own.
    withDatabase(destino, true, [&](QSqlDatabase& db) { run(db, sql); });
}

void addDemoData(const Destino& destino, const QDateTime& now)
{
    const QDate today = now.date();
    const auto t = [&destino](const char* nome) { return destino.tabela(QString::fromLatin1(nome)); };
    withDatabase(destino, true, [&](QSqlDatabase& db) {
        // Inserts without a column list, filling columns in table order. `campos` must equal the
        // number of values: 3 gives "(?,?,?)".
        const auto inserir = [&](const char* tabela, int campos, const QVariantList& valores) {
            QStringList marcas;
            for (int i = 0; i < campos; ++i)
                marcas << QStringLiteral("?");
            run(db, QStringLiteral("insert into %1 values (%2)").arg(t(tabela), marcas.join(QLatin1Char(','))), valores);
        };
        inserir("tavro_mat.integracao_api", 2, {1, QStringLiteral("Boleto Hibrido")});
        inserir("tavro_mat.integracao_api", 2, {2, QStringLiteral("Nota Fiscal")});

        for (const auto& [uf, zone] : {std::pair{"SP", "-03:00"}, {"MG", "-03:00"}, {"AM", "-04:00"}})
            inserir("tavro_mat.estado", 2, {QString::fromLatin1(uf), QString::fromLatin1(zone)});

        const QString cnpjUm = QStringLiteral("11222333000181");
        const QString cnpjDois = QStringLiteral("44555666000172");
        const QString cnpjTres = QStringLiteral("77888999000140");
        inserir("tavro_fis.empresa", 3, {1, cnpjUm, QStringLiteral("SP")});
        inserir("tavro_fis.empresa", 3, {2, cnpjDois, QStringLiteral("MG")});
        // Company 3 reuses cnpjUm under a higher code, giving two companies with the same CNPJ.
        inserir("tavro_fis.empresa", 3, {3, cnpjUm, QStringLiteral("SP")});
        inserir("tavro_fis.empresa", 3, {4, cnpjTres, QStringLiteral("AM")});
        for (int company = 1; company <= 4; ++company) {
            inserir("tavro_nfe.parametros", 3,
                    {company, QStringLiteral("certificados/empresa%1.pfx").arg(company),
                     company == 1 ? DemoCertificatePassword : QStringLiteral("senha-do-certificado-%1").arg(company)});
        }

        // The columns are id, integration, CNPJ, kind, last served, interval in minutes, and
        // message. Resource 10 was last served 10 minutes ago with a 5-minute interval, so it is
        // due.
        inserir("tavro_mat.integracao_recurso", 7,
                {10, 1, cnpjUm, QStringLiteral("Retorno"), pointerText(now.addSecs(-600)), 5,
                 QStringLiteral("Retorno|11222333000181|Aguardando Próxima Consulta...")});
        // Resource 11 was served an hour ago with a 30-minute interval, so it is due as well.
        // Resource 12 is a "Remessa" served just now, and resource 13 belongs to integration 2.
        inserir("tavro_mat.integracao_recurso", 7,
                {11, 1, cnpjDois, QStringLiteral("Retorno"), pointerText(now.addSecs(-3600)), 30, QString()});
        inserir("tavro_mat.integracao_recurso", 7, {12, 1, cnpjUm, QStringLiteral("Remessa"), pointerText(now), 5, QString()});
        inserir("tavro_mat.integracao_recurso", 7, {13, 2, cnpjTres, QStringLiteral("Retorno"), pointerText(now), 5, QString()});

        inserir("tavro_fin.conta_corrente", 5,
                {100, QStringLiteral("Empresa Um Comércio Ltda"), QStringLiteral("São Paulo"), QStringLiteral("01310100"),
                 QStringLiteral("SP")});
        inserir("tavro_fin.conta_corrente", 5,
                {200, QStringLiteral("Empresa Dois Indústria S.A."), QStringLiteral("Belo Horizonte"),
                 QStringLiteral("30130000"), QStringLiteral("MG")});
        inserir("tavro_fin.banco", 2, {341, 100});

        for (int account : {100, 200}) {
            // Each account gets collection parameters with its own client id, secret, certificate,
            // key and Pix key, all derived from the account number.
            inserir("tavro_fin.parametros_cobranca", 9,
                    {account, 1, 1, QStringLiteral("client-id-%1").arg(account),
                     QStringLiteral("client-secret-%1").arg(account), QStringLiteral("certificados/conta%1.crt").arg(account),
                     QStringLiteral("certificados/conta%1.key").arg(account),
                     QStringLiteral("pix-%1@exemplo.com.br").arg(account), 9});
        }

        // The column list is named here, unlike in inserir, so any columns not listed take their
        // defaults.
        const QString titulo = QStringLiteral(
            "insert into %1 (sequencial_titulo_receber, numero_titulo, codigo_empresa, "
            "codigo_banco, sequencial_conta_corrente, id_especie_cobranca, valor_titulo, data_baixa, data_vencimento, "
            "qr_code_id_location, qr_code_id_tx) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                   .arg(t("tavro_fin.titulo_receber"));
        const QVariant none;
        // A null that carries the date type, used for data_baixa, while `none` is an untyped null
        // used for the txid.
        const QVariant noDate(QMetaType(QMetaType::QDate));
        // Title 1001 is due in 5 days. Title 1002 is due today. Title 1003 was settled yesterday,
        // was due two days ago, and has a txid. Title 1004 is 20 days overdue and still open.
        // Title 2001 belongs to company 2.
        run(db, titulo, {1001, QStringLiteral("NF-1001"), 1, 341, 100, 1, 150.75, noDate, today.addDays(5), 7, none});
        run(db, titulo, {1002, QStringLiteral("NF-1002"), 1, 341, 100, 1, 10.50, noDate, today, 12345678, none});
        run(db, titulo, {1003, QStringLiteral("NF-1003"), 1, 341, 100, 1, 99.90, today.addDays(-1), today.addDays(-2), 20001,
                         QStringLiteral("txidjaliquidado0000000000001")});
        run(db, titulo, {1004, QStringLiteral("NF-1004"), 1, 341, 100, 1, 42.00, noDate, today.addDays(-20), 20002, none});
        run(db, titulo, {2001, QStringLiteral("NF-2001"), 2, 341, 200, 1, 1234.56, noDate, today.addDays(10), 30001, none});
    });
}

std::vector<std::pair<int, int>> addPixCompanies(const Destino& destino, int count, const ClientePix& cliente,
                                                 const QDateTime& now)
{
    const auto t = [&destino](const char* nome) { return destino.tabela(QString::fromLatin1(nome)); };
    std::vector<std::pair<int, int>> contas;
    // All companies go in one transaction. An Error rolls every one of them back, and the function
    // returns nothing.
    withDatabase(destino, true, [&](QSqlDatabase& db) {
        for (int n = 1; n <= count; ++n) {
            const int codigo = 100 + n;
            const int conta = 1000 + n;
            // The number is padded to 4 digits: n 7 gives "90000000000007". Beyond 9999 the text
            // grows past 14 digits.
            const QString cnpj = QStringLiteral("9000000000%1").arg(n, 4, 10, QLatin1Char('0'));
            run(db, QStringLiteral("insert into %1 values (?, ?, 'SP')").arg(t("tavro_fis.empresa")), {codigo, cnpj});
            // Last served ten minutes ago, every five minutes: due.
            run(db, QStringLiteral("insert into %1 values (?, 1, ?, 'Retorno', ?, 5, null)").arg(t("tavro_mat.integracao_recurso")),
                {codigo, cnpj, pointerText(now.addSecs(-600))});
            run(db, QStringLiteral("insert into %1 values (?, ?, 'São Paulo', '01310100', 'SP')").arg(t("tavro_fin.conta_corrente")),
                {conta, QStringLiteral("Empresa %1 Ltda").arg(codigo)});
            run(db, QStringLiteral("insert into %1 values (?, 1, 1, ?, ?, ?, ?, ?, 9)").arg(t("tavro_fin.parametros_cobranca")),
                {conta, cliente.clientId, cliente.clientSecret, cliente.certificado, cliente.chavePrivada,
                 QStringLiteral("pix-%1@exemplo.com.br").arg(conta)});
            contas.emplace_back(codigo, conta);
        }
    });
    return contas;
}

void addPixTitles(const Destino& destino, int empresa, int conta, qint64 first, int count, double valor,
                  const QDate& vencimento)
{
    withDatabase(destino, true, [&](QSqlDatabase& db) {
        const QString sql = QStringLiteral("insert into %1 (sequencial_titulo_receber, numero_titulo, codigo_empresa, "
                                           "codigo_banco, sequencial_conta_corrente, id_especie_cobranca, valor_titulo, "
                                           "data_vencimento, qr_code_id_location) values (?, ?, ?, 341, ?, 1, ?, ?, ?)")
                                .arg(destino.tabela(QStringLiteral("tavro_fin.titulo_receber")));
        // The ids run from `first` to `first` + count - 1, with the location id equal to the title
        // id. For example, first 5000 and count 3 give 5000, 5001 and 5002. A count of 0 inserts
        // nothing.
        for (qint64 n = first; n < first + count; ++n) {
            const auto id = static_cast<qlonglong>(n);
            run(db, sql, {id, QStringLiteral("NF-%1").arg(n), empresa, conta, valor, vencimento, id});
        }
    });
}

} // namespace StandinErp
