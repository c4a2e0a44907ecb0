// A whole round per bank on the demo association: the order for some of its members, the file,
// the bank's answer built from that file (most debited, some rejected), loading and posting;
// each member's balances end as the answer says.
#include "FixtureCobranzas.h"

#include <QDir>

namespace {

class IdaYVuelta : public CobranzasTest
{
protected:
    // Builds one database for the whole suite, with the demo data, so every test reads the same
    // demo members and banks; each test's SetUp only points the two demo banks at their folders.
    static void SetUpTestSuite()
    {
        BaseDePrueba::Opciones o;
        o.demo = true;
        CrearBase(o);
    }
    void SetUp() override
    {
        // The base SetUp runs first, so the bank rows it leaves are the ones rewritten below.
        CobranzasTest::SetUp();
        // The demo banks keep their files in this test's folder.
        for (const char *banco : {"00100001", "00100002"})
            Ejecutar(
                QStringLiteral("update bancos set path_envio=%1, path_recepcion=%1, "
                               "nom_arch_envio='ENVIO.TXT', nom_arch_recepcion='RESP.TXT' where "
                               "id_analitica='%2'")
                    .arg(TNucleo::Q(CarpetaBanco(banco)), banco));
    }

    // Runs one round for a bank on 12 active members taken from position desde; Galicia starts at
    // 0 and Credicoop at 12, so the two rounds work on different members.
    void Ronda(const QString &procesador, const QString &banco, int desde, const QByteArray &codigo,
               const QString &descripcionCodigo)
    {
        SCOPED_TRACE(procesador.toStdString());
        const QDate hoy = QDate::currentDate();
        const QString periodo = TPeriodo(hoy).Texto();
        QStringList socios;
        auto filas = bd->Consultar(QStringLiteral("select id_analitica from socios where "
                                                  "length(cbu1)=8 and length(cbu2)=14 and "
                                                  "fecha_baja is null order by id_analitica "
                                                  "limit 12 offset %1")
                                       .arg(desde));
        for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
            socios << f->Valor("id_analitica");
        // Fails at once if the demo data has fewer than desde + 12 such members.
        ASSERT_EQ(socios.size(), 12);
        // Indexes into socios of the members whose answer carries the rejection code; every other
        // member is answered as debited.
        const QSet<int> rechazados = {2, 7};
        QList<LineaOrden> lineas;
        QMap<QString, qint64> deudaAntes, ordenAntes;
        for (int i = 0; i < socios.size(); ++i) {
            // Some owe more than they pay, some less, the rest whatever the demo gave them.
            if (i % 3 == 0)
                Deuda(socios[i], {50000, 80000 - i * 1000}, hoy.addMonths(-1));
            // Each order line is 100000 + i·3751 centavos, so for i = 3 it is 111253 and no two
            // members have the same amount.
            lineas.append({socios[i], 100000 + i * 3751, hoy});
            // Both balances are taken before the order is generated, so the checks below measure
            // only what this round changed.
            deudaAntes[socios[i]] = Saldo(socios[i], "CC_DPRESTAMO");
            ordenAntes[socios[i]] = Saldo(socios[i], "CC_ACOBSOCIOS");
        }
        auto p = Procesador(procesador, banco, hoy, periodo);
        ASSERT_TRUE(Generar(*p, lineas));
        const QByteArray enviado = LeerArchivo(ArchivoEnvio(banco));
        QList<QByteArray> codigos;
        for (int i = 0; i < socios.size(); ++i)
            codigos << (rechazados.contains(i) ? codigo : QByteArray());
        EscribirArchivo(ArchivoRespuesta(banco), procesador == PROCESADOR_COBRANZA_GALICIA
                                                     ? RespuestaGalicia(enviado, codigos)
                                                     : RespuestaCredicoop(enviado, codigos));

        // A fresh processor loads the answer, so the load and posting depend only on what the
        // database and the file hold, not on the generating processor.
        auto q = Procesador(procesador, banco, hoy, periodo);
        const auto leidos = Cargar(*q);
        ASSERT_EQ(leidos.size(), socios.size());
        q->GrabarCobranza(true);
        const QString c = q->IdComprobante();

        qint64 cobrado = 0, rechazado = 0;
        for (int i = 0; i < socios.size(); ++i) {
            const QString &s = socios[i];
            const qint64 importe = lineas[i].centavos;
            if (rechazados.contains(i)) {
                rechazado += importe;
                // A rejected member's debt is unchanged, and the debit line posted for them
                // carries the description of the bank's code.
                EXPECT_EQ(Saldo(s, "CC_DPRESTAMO"), deudaAntes[s]) << s.toStdString();
                EXPECT_EQ(Valor1("select observaciones from asientos where comprob_origen='" + c +
                                 "' and id_analitica='" + s + "' and debe_haber='D'"),
                          descripcionCodigo);
            } else {
                cobrado += importe;
                // A debited member's debt drops by exactly the amount of their order line.
                EXPECT_EQ(Saldo(s, "CC_DPRESTAMO"), deudaAntes[s] - importe) << s.toStdString();
            }
            // Debited or rejected, the member's order line is settled.
            EXPECT_EQ(Saldo(s, "CC_ACOBSOCIOS"), ordenAntes[s]) << s.toStdString();
        }
        // The bank account lines of the posting add up to the total debited, compared as text with
        // two decimals.
        EXPECT_EQ(Valor1("select sum(importe) from asientos where comprob_origen='" + c +
                         "' and id_cuenta_contable='" + Def("CC_CTACTEBANCO") + "'"),
                  Currency::DesdeCentavos(cobrado).Texto(2));
        // The rejected total is carried by the one other voucher whose origin is the posting.
        EXPECT_EQ(Valor1("select importe from comprobantes where id_comprob_origen='" + c +
                         "' and id_comprob<>'" + c + "'"),
                  Currency::DesdeCentavos(rechazado).Texto(2));
    }
};

} // namespace

TEST_F(IdaYVuelta, Galicia)
{
    Ronda(PROCESADOR_COBRANZA_GALICIA, "00100001", 0, "R10", "Falta de fondos");
    // After Galicia's round all 12 members have a valid debit registration with the bank.
    EXPECT_EQ(Valor1("select count(*) from altas_debitos where id_analitica='00100001' and "
                     "valida=1"),
              "12");
}

TEST_F(IdaYVuelta, Credicoop)
{
    Ronda(PROCESADOR_COBRANZA_CREDICOOP, "00100002", 12, "01", "Falta de fondos");
}
