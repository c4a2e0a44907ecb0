// Checkbook maintenance against the real database: the sequence rows and their states, the
// save of a checkbook with its sequences as one unit, and the release of a printed number.
#include "FixtureCheques.h"
#include "treasury/UChequeras.h"

class ChequerasTest : public ChequesTest
{
protected:
    void SetUp() override
    {
        ChequesTest::SetUp();
        Guion().Limpiar();
        a = std::make_unique<TABMChequeras>(*mutual);
        a->Preparar();
    }

    QStringList Estados() const
    {
        QStringList r;
        for (const TFilaSecuencia &f : a->Secuencias)
            r << f.idFormato + ":" + TFilaSecuencia::TextoEstado(f.estado);
        return r;
    }

    void Completar()
    {
        a->Analitica = kBanco;
        a->NroChequera = "12";
        a->Letra = "b";
        a->Desde = "5000";
        a->Hasta = "5099";
        a->Proximo = "5000";
    }

    std::unique_ptr<TABMChequeras> a;
};

TEST_F(ChequerasTest, EstadosDeLasSecuencias)
{
    // Sequence 3 cannot be given a format before sequence 2.
    EXPECT_TRUE(a->PuedeEditarSecuencia(0));
    EXPECT_FALSE(a->PuedeEditarSecuencia(2));
    EXPECT_EQ(Guion().Textos(), QStringList{"Las secuencias deben completarse en orden"});
    EXPECT_EQ(a->FormatosParaFila(0).first().second, "[Ninguno]");

    a->ElegirFormato(0, "F1");
    a->ElegirFormato(1, "F2");
    EXPECT_EQ(a->FormatosParaFila(0).first().first, "F1"); // row 2 has one: no "[Ninguno]"
    EXPECT_EQ(a->Proximas(), (QList<int>{1, 2}));
    a->ElegirFormato(1, TABMChequeras::kNinguno);
    EXPECT_EQ(Estados(), (QStringList{"F1:ALTA", ":IGNOR", ":IGNOR", ":IGNOR"}));
    a->ElegirFormato(1, "F2");
    a->Proxima = 2;
    Completar();
    ASSERT_TRUE(a->PuedeGrabar());
    ASSERT_TRUE(a->Grabar()) << Guion().Textos().join('\n').toStdString();
    EXPECT_EQ(Guion().Textos().last(), "Se ha dado el alta correctamente");
    EXPECT_TRUE(a->Modificando);
    const QString id = a->Codigo;
    EXPECT_EQ(id.size(), 8);
    EXPECT_EQ(Estados(), (QStringList{"F1:IGNOR", "F2:IGNOR", ":IGNOR", ":IGNOR"}));
    EXPECT_EQ(Valor1("select concat(letra_serie, ' ', prox_sec, ' ', tipo) from chequeras where "
                     "id_chequera='" +
                     id + "'"),
              "B 2 PRE-IMPRESA");

    // Stored rows: a new format modifies, "[Ninguno]" drops; both saved together.
    a->ElegirFormato(0, "F2");
    a->ElegirFormato(1, TABMChequeras::kNinguno);
    a->ElegirFormato(1, TABMChequeras::kNinguno); // already dropped: stays so
    EXPECT_EQ(Estados(), (QStringList{"F2:MODIF", ":BAJA", ":IGNOR", ":IGNOR"}));
    EXPECT_FALSE(a->PuedeGrabar()); // the next sequence went with the row
    a->Proxima = 1;
    ASSERT_TRUE(a->Grabar());
    EXPECT_EQ(Valor1("select group_concat(secuencia, id_formato) from secuencia_chequera where "
                     "id_chequera='" +
                     id + "'"),
              "1F2");

    TABMChequeras otra(*mutual);
    otra.Preparar();
    ASSERT_TRUE(otra.Seleccionar(id));
    EXPECT_EQ(otra.Proxima, 1);
    EXPECT_EQ(otra.Secuencias[0].descripcion, "Segunda posición");
    EXPECT_FALSE(otra.Seleccionar("NOHAY"));
    EXPECT_EQ(Guion().Textos().last(), "No se encontró la chequera NOHAY");
}

// A sequence that cannot be written takes the checkbook with it; a bad number is refused.
TEST_F(ChequerasTest, LaChequeraYSusSecuenciasSeGrabanJuntas)
{
    const QString antes = Valor1("select count(*) from chequeras");
    Completar();
    a->Formatos << qMakePair(QString("FORMATO-DEMASIADO-LARGO"), QString("Roto"));
    a->ElegirFormato(0, "FORMATO-DEMASIADO-LARGO");
    a->Proxima = 1;
    ASSERT_TRUE(a->PuedeGrabar());
    EXPECT_FALSE(a->Grabar());
    ASSERT_EQ(Guion().Textos().size(), 1);
    EXPECT_TRUE(Guion().Textos()[0].startsWith(
        "No se pudieron actualizar las secuencias de la chequera. "));
    EXPECT_EQ(Valor1("select count(*) from chequeras"), antes);
    EXPECT_FALSE(a->Modificando);

    Guion().Limpiar();
    for (const char *malo : {"12a", "-3", "1.5"})
        EXPECT_FALSE(a->ValidarNumero(malo));
    EXPECT_TRUE(a->ValidarNumero("0012"));
    EXPECT_EQ(Guion().Textos().first(), "\"12a\" no es un número válido");
    a->Desde = "50x";
    EXPECT_FALSE(a->PuedeGrabar());
}

// "Anular Numero" sends a printed cheque back to the unissued ones.
TEST_F(ChequerasTest, AnularNumeroDevuelveElChequeALosNoEmitidos)
{
    const QDate d(2024, 3, 5);
    const QString c = Cheque("10.00", "PEREZ, JUAN", d, d);
    Ejecutar("update comprobantes set letra_comprob='A', nro_comprob=1010, impreso=2 where "
             "id_comprob='" +
             c + "'");
    ASSERT_TRUE(a->Seleccionar(kChequera));
    ASSERT_TRUE(a->EsPreImpresa());
    ASSERT_EQ(a->Emitidos.size(), 1);
    EXPECT_EQ(a->Emitidos[0].importe, "10.00");
    EXPECT_EQ(a->Emitidos[0].vecesImpreso, "2");
    ASSERT_TRUE(a->AnularNumero(0));
    EXPECT_TRUE(a->Emitidos.isEmpty());
    EXPECT_EQ(Valor1("select concat(ifnull(nro_comprob, 'nulo'), ' ', impreso) from comprobantes "
                     "where id_comprob='" +
                     c + "'"),
              "nulo 0");
}
