// The whole month of one employer with its steps spread over two offices, each on its own node
// (send closing and order in one, the answers loaded in the other, the collection closing in
// the first, the next send closing in the second), ends with the ledger that the same month
// leaves on one server, and every node holds it.
#include "Cluster.h"
#include "MesCompleto.h"

using namespace cluster;

namespace {

// One pass of the month on a database of its own: on the private server (nodos 1) or on the
// cluster (nodos 2, one office per node).
class MesEnOficinas : public MesCompleto
{
public:
    explicit MesEnOficinas(int nodos) : m_nodos(nodos) {}
    void TestBody() override {}

    // The ledger the month leaves, without identifiers (each server hands out its own): per
    // account, subject, side, date and kind of voucher, how many lines and their sum.
    QStringList Recorrer()
    {
        qputenv("ORBELIA_DB_PORT",
                (m_nodos == 1 ? PuertoServidorPropio() : PuertoNodo(1)).toUtf8());
        BaseDePrueba::Opciones o;
        o.demo = true;
        CrearBase(o);
        SetUp();
        if (::testing::Test::HasFatalFailure())
            return {};
        if (m_nodos > 1) {
            bd->Ejecutar("set session wsrep_sync_wait=1");
            m_conexion2 = Conexion(base->Nombre(), 2);
            m_oficina2 = std::make_unique<TMutualMySQL>();
            m_oficina2->AsignarBD(m_conexion2);
            m_oficina2->AsignarSesion(&sesion);
            m_oficina2->AsignarCarpetaConfiguracion(carpeta.path());
        }
        RecorrerMes();
        QStringList libro;
        auto r = bd->Consultar(
            "select concat_ws('|', a.id_cuenta_contable, a.id_tipo_analitica, a.id_analitica, "
            "a.debe_haber, a.f_aplicacion, c.id_tipo_comprob, count(*), sum(a.importe)) as l "
            "from asientos a join comprobantes c on (c.id_comprob=a.comprob_origen) group by "
            "a.id_cuenta_contable, a.id_tipo_analitica, a.id_analitica, a.debe_haber, "
            "a.f_aplicacion, c.id_tipo_comprob order by 1");
        for (const cRecSet *f = r.get(); f; f = f->Siguiente())
            libro << f->Valor("l");
        if (m_nodos > 1)
            for (int nodo = 2; nodo <= kNodos; ++nodo) {
                SCOPED_TRACE(nodo);
                auto otro = Conexion(base->Nombre(), nodo);
                for (const QString tabla : {"comprobantes", "asientos"})
                    EXPECT_EQ(Huella(*otro, tabla), Huella(*bd, tabla)) << tabla.toStdString();
            }
        TearDown();
        ServicioTest::TearDownTestSuite();
        qputenv("ORBELIA_DB_PORT", PuertoNodo(1).toUtf8());
        return libro;
    }

protected:
    void EnLaOficina(int oficina) override
    {
        if (m_nodos > 1 && oficina != m_oficina) {
            std::swap(mutual, m_oficina2);
            m_oficina = oficina;
        }
        if (m_nodos > 1)
            EXPECT_EQ(mutual->ConsultarValor("select @@wsrep_node_name"),
                      "nodo" + QString::number(oficina));
    }

private:
    int m_nodos;
    int m_oficina = 1;
    std::shared_ptr<CBDAccess> m_conexion2;
    std::unique_ptr<TMutualMySQL> m_oficina2;
};

} // namespace

TEST(MesEnDosOficinas, DejaElMismoLibroQueEnUnServidor)
{
    if (!HayGalera())
        GTEST_SKIP() << "galera-4 no está instalado";
    ASSERT_TRUE(Arranque().isEmpty()) << Arranque().toStdString();
    const QStringList unServidor = MesEnOficinas(1).Recorrer();
    ASSERT_FALSE(::testing::Test::HasFailure()) << "the month fails on one server";
    const QStringList dosOficinas = MesEnOficinas(2).Recorrer();
    ASSERT_FALSE(unServidor.isEmpty());
    EXPECT_EQ(dosOficinas, unServidor);
}
