// A whole round per employer on the demo association: the order for some of its members, the
// employer's answer built from the file it was sent (one member paid in part, one deducted
// nothing, one left out, one with a plan deduction), loading and posting; each member's
// balances end as the answer says and the plan's deduction reveals the salary.
#include "FixtureDependencias.h"

#include "collections/UServicioDependencias.h"

#include <QMap>

namespace {

class IdaYVueltaDependencias : public DependenciasTest
{
protected:
    static void SetUpTestSuite()
    {
        BaseDePrueba::Opciones o;
        o.demo = true;
        CrearBase(o);
    }
    void SetUp() override
    {
        DependenciasTest::SetUp();
        // The demo employers keep their files in this test's folder.
        for (const char *dep : {"00100001", "00100002", "00100003"})
            Ejecutar(QStringLiteral("update dependen set path_envio=%1, path_recepcion=%1, "
                                    "nom_arch_recepcion='RESP.TXT' where id_analitica='%2'")
                         .arg(TNucleo::Q(CarpetaDep(dep)), dep));
    }

    struct Miembro
    {
        QString id;
        qint64 ordenado = 0;
        qint64 cobrado = 0; // what the employer deducts
        bool enRespuesta = true;
    };

    // Orders for six members of the employer, answers through armar (given the sent file and the
    // members) and checks the balances after posting.
    void Ronda(const QString &procesador, const QString &dep, const QString &codigoPlan,
               const std::function<QByteArray(const QByteArray &, const QList<Miembro> &,
                                              const QString &)> &armar)
    {
        SCOPED_TRACE(procesador.toStdString());
        const QDate hoy = QDate::currentDate();
        const QString periodo = TPeriodo(hoy).Texto();
        // The lines are dated on the salary deposit, which is the date of the answer's records.
        QDate fecha = TServicioDependencias(*mutual).FechaDepositoSueldo(dep);
        if (!fecha.isValid())
            fecha = hoy;
        const QString plan = Plan(dep, codigoPlan, "00100021", "2");
        QList<Miembro> m;
        auto filas = bd->Consultar("select id_analitica from socios where iddependencia='" + dep +
                                   "' and fecha_baja is null order by id_analitica limit 6");
        for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
            m.append({f->Valor("id_analitica")});
        ASSERT_EQ(m.size(), 6);
        QList<LineaOrden> lineas;
        for (int i = 0; i < m.size(); ++i) {
            m[i].ordenado = 100000 + i * 3751;
            m[i].cobrado = m[i].ordenado;
            lineas.append({m[i].id, m[i].ordenado, fecha});
        }
        m[1].cobrado = m[1].ordenado / 2; // in part
        m[2].cobrado = 0;                 // nothing
        m[3].enRespuesta = false;         // left out
        QMap<QString, qint64> orden, deuda;
        auto p = ProcesadorDep(procesador, dep, hoy, periodo);
        ASSERT_TRUE(Generar(*p, lineas));
        for (const Miembro &x : m) {
            orden[x.id] = Saldo(x.id, "CC_ACOBSOCIOS");
            deuda[x.id] = Saldo(x.id, "CC_DPRESTAMO");
        }
        const QByteArray enviado = LeerArchivo(EnCarpeta(
            dep, Valor1("select nom_arch_envio from dependen where id_analitica='" + dep + "'")));
        ASSERT_FALSE(enviado.isEmpty());
        EscribirArchivo(EnCarpeta(dep, "RESP.TXT"), armar(enviado, m, codigoPlan));

        auto q = ProcesadorDep(procesador, dep, hoy, periodo);
        q->OnBuscarArchivo = nullptr;
        const auto leidos = CargarDep(*q);
        ASSERT_EQ(q->Estado(), TProcesadorCobranza::EstadoCargado);
        EXPECT_TRUE(noAplicados.isEmpty());
        // Four dues records (the member deducted nothing and the one left out give none) and
        // the plan's.
        EXPECT_EQ(leidos.size(), 5);
        q->GrabarCobranza(true);
        for (const Miembro &x : m) {
            SCOPED_TRACE(x.id.toStdString());
            const qint64 cobrado = x.enRespuesta ? x.cobrado : 0;
            EXPECT_EQ(Saldo(x.id, "CC_ACOBSOCIOS"), orden[x.id] + cobrado);
            EXPECT_EQ(Saldo(x.id, "CC_DPRESTAMO"), deuda[x.id] - cobrado);
        }
        // The order lines of the members paid in full are settled, the rest stay open; the city
        // government's lines carry no date, so they apply to fresh items and every order line
        // stays as it was.
        EXPECT_EQ(Valor1("select count(*) from (select apl_cuota, sum(if(debe_haber='D',importe,"
                         "-importe)) s from asientos where apl_comprob='" +
                         p->IdComprobante() + "' and id_cuenta_contable='" + Def("CC_ACOBSOCIOS") +
                         "' group by id_analitica, apl_cuota having "
                         "s <> 0) t"),
                  procesador == PROCESADOR_COBRANZA_GOBIERNO_CIUDAD ? "6" : "3");
        EXPECT_EQ(LineasCuenta(q->IdComprobante(), "00100021"), QStringList{"H 150.00 " + m[4].id});
        EXPECT_EQ(Valor1("select sueldobruto from socios where id_analitica='" + m[4].id + "'"),
                  "300.00");
        EXPECT_EQ(Valor1("select count(*) from cambios_sueldos where id_socio='" + m[4].id +
                         "' and id_analitica='" + dep + "'"),
                  "1");
        Ejecutar("delete from planes where idplan='" + plan + "'");
    }
};

QString Latin1(const QByteArray &b)
{
    return QString::fromLatin1(b);
}

} // namespace

TEST_F(IdaYVueltaDependencias, Legislatura)
{
    Ronda(PROCESADOR_COBRANZA_LEGISLATURA, "00100001", "777",
          [&](const QByteArray &enviado, const QList<Miembro> &m, const QString &plan) {
              QList<QByteArray> l = {"LEGISLATURA DE LA CIUDAD AUTONOMA DE BUENOS AIRES",
                                     "-------------------------------------------",
                                     "LEGAJO APELLIDO Y NOMBRE           IMPORTE",
                                     "-------------------------------------------",
                                     "CONCEPTO: LEG CUOTAS"};
              const auto enviadas = LineasDe(enviado);
              for (int i = 0; i < m.size(); ++i) {
                  if (!m[i].enRespuesta || m[i].cobrado == 0)
                      continue;
                  const QString apellido = Valor1(
                      "select upper(apellido) from socios where id_analitica='" + m[i].id + "'");
                  l << ("  " + Latin1(enviadas[i].left(5)) + " " + apellido + " NOMBRE  " +
                        Currency::DesdeCentavos(m[i].cobrado).Texto(2))
                           .toLatin1();
              }
              l << ""
                << "TOTALES DEL CONCEPTO" << ("CONCEPTO: " + plan + " PLAN").toLatin1();
              const QString apellido =
                  Valor1("select upper(apellido) from socios where id_analitica='" + m[4].id + "'");
              l << ("  " + Latin1(enviadas[4].left(5)) + " " + apellido + " X 150.00").toLatin1();
              return UnirLineas(l);
          });
}

TEST_F(IdaYVueltaDependencias, GobiernoDeLaCiudad)
{
    Ronda(PROCESADOR_COBRANZA_GOBIERNO_CIUDAD, "00100002", "777",
          [&](const QByteArray &enviado, const QList<Miembro> &m, const QString &plan) {
              const auto enviadas = LineasDe(enviado);
              QList<QByteArray> l;
              auto linea = [](const QByteArray &enviada, const QByteArray &codigo,
                              qint64 centavos) {
                  QByteArray r = enviada.left(11).leftJustified(14, ' ') + enviada.mid(18, 9);
                  r = r.leftJustified(66, ' ') + codigo +
                      QByteArray::number(centavos).rightJustified(7, '0');
                  return r.leftJustified(126, ' ');
              };
              for (int i = 0; i < m.size(); ++i)
                  if (m[i].enRespuesta)
                      l << linea(enviadas[i], "604", m[i].cobrado);
              l << linea(enviadas[4], plan.toLatin1(), 15000);
              return UnirLineas(l);
          });
}

TEST_F(IdaYVueltaDependencias, HospitalGarrahan)
{
    Ronda(PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN, "00100003", "11",
          [&](const QByteArray &, const QList<Miembro> &m, const QString &) {
              QList<QByteArray> l;
              for (int i = 0; i < m.size(); ++i) {
                  if (!m[i].enRespuesta)
                      continue;
                  const QString legajo =
                      Valor1("select legajo from socios where id_analitica='" + m[i].id + "'");
                  l << (legajo + ";APELLIDO;NOMBRE;;1;2;3;" + (i == 4 ? "150.00" : "0.00") + ";" +
                        Currency::DesdeCentavos(m[i].cobrado).Texto(2))
                           .toLatin1();
              }
              return UnirLineas(l);
          });
}
