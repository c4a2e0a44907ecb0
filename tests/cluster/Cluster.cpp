/*
 * Starts the test program's Galera nodes once for all its tests and gives tests their ports,
 * connections and table checksums. A global test environment stops any nodes left in the folder,
 * wipes it, starts kNodos nodes through scripts/db, and keeps the outcome for Arranque. Only after
 * that does it point ORBELIA_DB_PORT at node 1. The base port is cached before that switch so that
 * it stays derived from the private server's port.
 */
#include "Cluster.h"

#include "common/BaseDePrueba.h"
#include "data/UCadenaConexion.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace cluster {

QString PuertoServidorPropio()
{
    static const QString puerto = qEnvironmentVariable("ORBELIA_DB_PORT", "3316");
    return puerto;
}

namespace {

QString PuertoBase()
{
    static const QString base = [] {
        const QString propio = qEnvironmentVariable("ORBELIA_CLUSTER_PORT");
        if (!propio.isEmpty())
            return propio;
        // Example: private port 3316 gives 3316 % 500 = 316, so the base is 10020 + 40 × 316 =
        // 22660. Each step of the private port moves the base by 40.
        return QString::number(10020 + 40 * (PuertoServidorPropio().toInt() % 500));
    }();
    return base;
}

QString Carpeta()
{
    return BaseDePrueba::RutaFuente("var/cluster-" + PuertoBase());
}

// Stays as this message when Galera is missing or SetUp never ran. Otherwise it holds Cluster's
// answer, which is empty on success.
QString s_arranque = QStringLiteral("el cluster no se inició");

class EntornoCluster : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!HayGalera())
            return;
        PuertoBase(); // both ports fixed before the private server's is replaced below
        // Nodes left by a run that did not end are removed first.
        Cluster({"stop"});
        QDir(Carpeta()).removeRecursively();
        s_arranque = Cluster({"start", QString::number(kNodos)});
        // The test databases are made on the first node; Galera gives them to the others.
        qputenv("ORBELIA_DB_PORT", PuertoNodo(1).toUtf8());
    }
    void TearDown() override
    {
        if (!HayGalera())
            return;
        Cluster({"stop", QString::number(kNodos)});
        QDir(Carpeta()).removeRecursively();
    }
};

// Registered during static initialization, so gtest runs SetUp before the first test and TearDown
// after the last.
[[maybe_unused]] ::testing::Environment *const s_entorno =
    ::testing::AddGlobalTestEnvironment(new EntornoCluster);

} // namespace

bool HayGalera()
{
    return QFile::exists("/usr/lib/galera/libgalera_smm.so");
}

QString PuertoNodo(int nodo)
{
    // Nodes sit three ports apart: with base 22660, nodes 1–3 get 22660, 22663 and 22666.
    return QString::number(PuertoBase().toInt() + 3 * (nodo - 1));
}

QString Cluster(const QStringList &argumentos)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORBELIA_CLUSTER_PORT", PuertoBase());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(BaseDePrueba::RutaFuente("scripts/db"), QStringList{"cluster"} + argumentos);
    // A timeout after 300000 ms, a crash or a nonzero exit each return the command plus its merged
    // stdout/stderr.
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return "scripts/db cluster " + argumentos.join(' ') + " falló:\n" +
               QString::fromUtf8(p.readAll());
    return QString();
}

const QString &Arranque()
{
    return s_arranque;
}

std::shared_ptr<CBDAccess> Conexion(const QString &base, int nodo)
{
    auto c = std::make_shared<CBDAccess>();
    c->Conectar(ArmarCadenaConexion(base, "orbelia", "127.0.0.1", PuertoNodo(nodo)));
    c->Ejecutar("set session wsrep_sync_wait=1");
    return c;
}

// The first query builds an expression list that wraps every column in ifnull(…,'~'), so NULLs
// still change the row text given to concat_ws. The second query answers "rows/sum of per-row
// crc32". The sum does not depend on row order, and an empty table gives "0/0".
QString Huella(IBD &bd, const QString &tabla)
{
    const QString columnas = bd.ConsultarValor(
        "select group_concat('ifnull(`', column_name, '`,''~'')' order by ordinal_position) "
        "from information_schema.columns where table_schema=database() and table_name='" +
        tabla + "'");
    return bd.ConsultarValor("select concat(count(*), '/', ifnull(sum(crc32(concat_ws('|', " +
                             columnas + "))), 0)) from " + tabla);
}

} // namespace cluster
