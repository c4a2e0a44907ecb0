// Annulling cheques against the real database: the voucher, its lines, the cheque marks, the
// closed period, and the generic drop that gives the cheques back.
#include "FixtureCheques.h"
#include "treasury/UAnulacionCheques.h"

#include <QDir>
#include <QFile>

// Each test starts with a branch file, a known set of periods and an empty message log.
class AnulacionTest : public ChequesTest
{
protected:
    void SetUp() override
    {
        ChequesTest::SetUp();
        // Branch 0007 from this file is what the saved annulment voucher is expected to carry.
        QFile ini(QDir(carpeta.path()).filePath("ORBELIA.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Contabilidad]\r\nSucursal=0007\r\n");
        ini.close();
        const QDate hoy = mutual->FechaServidor();
        // Only the current month is open. 202401 is closed, and any other month, such as 1990's,
        // does not exist.
        Ejecutar("delete from periodos");
        Ejecutar("insert into periodos (periodo, estado) values ('" + hoy.toString("yyyyMM") +
                 "', 'A'), ('202401', 'C')");
        // Clears the log so each test sees only the messages it causes.
        Guion().Limpiar();
    }

    // Finds the bank's cheques and chooses the ones of these amounts.
    void Elegir(TAnulacionCheques &a, const QStringList &importes)
    {
        // For each amount, the first offered cheque of that amount is chosen. An amount with no
        // match chooses nothing.
        a.Banco = kBanco;
        a.Desde = QDate(2000, 1, 1);
        a.BuscarCheques();
        for (const QString &i : importes)
            for (int k = 0; k < a.Cheques.size(); ++k)
                if (a.Cheques[k].importe == *Currency::DesdeTexto(i)) {
                    a.Agregar(k);
                    break;
                }
    }
};

// The two cheques total 1500.50 + 200.00, which is 170050 cents. Removing the second leaves
// 150050.
TEST_F(AnulacionTest, AnulaDosChequesContraEfectivo)
{
    const QDate hoy = mutual->FechaServidor();
    const QString c1 = Cheque("1500.50", "PEREZ, JUAN", hoy, hoy);
    const QString c2 = Cheque("200.00", "LIBRERIA", hoy, hoy);
    TAnulacionCheques a(*mutual);
    ASSERT_TRUE(a.Preparar());
    ASSERT_TRUE(a.FechaAceptada());
    Elegir(a, {"1500.50", "200.00"});
    ASSERT_EQ(a.AAnular.size(), 2);
    EXPECT_EQ(a.AAnular[0].aOrdenDe, "PEREZ, JUAN");
    EXPECT_EQ(a.Formas()->Total(), Currency::DesdeCentavos(170050));
    a.Quitar(1);
    EXPECT_EQ(a.Formas()->Total(), Currency::DesdeCentavos(150050));
    // A second search does not offer the cheque already chosen.
    a.BuscarCheques();
    // Only the 200.00 cheque comes back, because 1500.50 is still chosen.
    ASSERT_EQ(a.Cheques.size(), 1);
    a.Agregar(0);
    EXPECT_EQ(a.Formas()->Total(), Currency::DesdeCentavos(170050));

    // Nothing assigned, or no observations: no save.
    a.Observaciones = "Cheques extraviados";
    // Observations alone do not allow a save while no payment line covers the total.
    EXPECT_FALSE(a.PuedeGrabar());
    TRenglonFormaPago efectivo;
    efectivo.fecha = hoy;
    // One cash line on 00100015 for exactly the amount chosen.
    efectivo.importe = a.Formas()->Total();
    efectivo.cuenta = "00100015";
    a.Formas()->Renglones = {efectivo};
    a.Formas()->FijarFormulario(a.Formas()->IdFormulario); // sums the lines
    ASSERT_TRUE(a.PuedeGrabar()) << a.Formas()->Restante().Texto().toStdString();
    ASSERT_TRUE(a.Grabar()) << Guion().Textos().join('\n').toStdString();
    EXPECT_EQ(Guion().Textos(), QStringList{"Anulación de cheques grabada"});
    EXPECT_TRUE(a.AAnular.isEmpty()); // prepared again

    // The annulment is the only ACH voucher in the database.
    const QString id = Valor1("select id_comprob from comprobantes where id_tipo_comprob='ACH'");
    // fecha_contable=curdate() yields 1 when the voucher is dated today.
    EXPECT_EQ(Valor1("select concat(importe, ' ', observaciones, ' ', nro_sucursal, ' ', "
                     "fecha_contable=curdate()) from comprobantes where "
                     "id_comprob='" +
                     id + "'"),
              "1700.50 Cheques extraviados 0007 1");
    QStringList lineas;
    auto f =
        bd->Consultar("select * from asientos where comprob_origen='" + id + "' order by nro_pase");
    // Walks the records through Siguiente until it returns null.
    for (const cRecSet *r = f.get(); r; r = r->Siguiente())
        lineas << QStringList{r->Valor("nro_pase"),
                              r->Valor("debe_haber"),
                              r->Valor("importe"),
                              r->Valor("id_cuenta_contable"),
                              r->Valor("apl_comprob") == c1   ? "c1"
                              : r->Valor("apl_comprob") == c2 ? "c2"
                                                              : "propio",
                              r->Valor("apl_cuota"),
                              r->Valor("detalle_impresion")}
                      .join(' ');
    // Each cheque is debited on the cheque account and applied to that cheque. The cash credit for
    // the total is applied to the annulment itself and marked FP.
    EXPECT_EQ(lineas, (QStringList{"1 D 1500.50 00100006 c1 1 ", "2 D 200.00 00100006 c2 1 ",
                                   "3 H 1700.50 00100015 propio 1 FP"}));
    EXPECT_EQ(Valor1("select sum(anulado) from comprobantes where id_comprob in ('" + c1 + "', '" +
                     c2 + "')"),
              "2");
    // They leave the open cheques of the bank.
    a.Banco = kBanco;
    a.Desde = QDate(2000, 1, 1);
    a.BuscarCheques();
    EXPECT_TRUE(a.Cheques.isEmpty());

    // Dropping the annulment through the generic drop gives the cheques back.
    ASSERT_TRUE(mutual->BajaComprobante(id));
    EXPECT_EQ(Valor1("select sum(anulado) from comprobantes where id_comprob in ('" + c1 + "', '" +
                     c2 + "')"),
              "0");
    a.BuscarCheques();
    EXPECT_EQ(a.Cheques.size(), 2);
}

// A date of a closed or missing period blocks the screen; a missing definition disables it.
TEST_F(AnulacionTest, FechasYDefinicionesQueBloqueanLaPantalla)
{
    // Renaming the definition makes it missing for Preparar. It is restored right after, so the
    // rest of this test and later tests see it again.
    Ejecutar("update definiciones set id_definicion='X_CC_CTACTEBANCO' where "
             "id_definicion='CC_CTACTEBANCO'");
    TAnulacionCheques sinCuenta(*mutual);
    const bool preparada = sinCuenta.Preparar();
    Ejecutar("update definiciones set id_definicion='CC_CTACTEBANCO' where "
             "id_definicion='X_CC_CTACTEBANCO'");
    EXPECT_FALSE(preparada);
    EXPECT_FALSE(sinCuenta.Disponible());
    EXPECT_FALSE(sinCuenta.FechaAceptada());
    // Exactly one message, and it names the missing definition.
    ASSERT_EQ(Guion().Textos().size(), 1);
    EXPECT_TRUE(Guion().Textos()[0].contains("CC_CTACTEBANCO"));

    Guion().Limpiar();
    TAnulacionCheques a(*mutual);
    ASSERT_TRUE(a.Preparar());
    // January 2024 falls in the period closed by SetUp.
    a.VerificarFecha("15/01/2024");
    EXPECT_FALSE(a.FechaAceptada());
    a.VerificarFecha("15/01/2024"); // the same text is not examined again
    // 1990 has no period row. 31 February is not a date at all, so each gives its own message.
    a.VerificarFecha("15/02/1990");
    a.VerificarFecha("31/02/2024");
    EXPECT_EQ(Guion().Textos(),
              (QStringList{"El periodo correspondiente a la fecha 15/01/2024 está cerrado",
                           "El periodo correspondiente a la fecha 15/02/1990 no existe",
                           "La fecha 31/02/2024 es inválida"}));
    a.Banco = kBanco;
    // With the date refused, a bank alone does not allow a search.
    EXPECT_FALSE(a.PuedeBuscar());
}
