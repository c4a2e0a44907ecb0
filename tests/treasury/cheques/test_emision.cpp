// The cheque-emission run against the real database and a file standing for the printer: the
// checks that refuse a run before anything reaches the printer, the bytes of a whole run, and
// the numbering of the cheques the user kept.
#include "FixtureCheques.h"
#include "treasury/UEmisionCheques.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray Leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Descriptors of this process open on the file: the printer must be closed on every path.
int AbiertosSobre(const QString &ruta)
{
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == QFileInfo(ruta).absoluteFilePath())
            ++n;
    return n;
}

} // namespace

class EmisionTest : public ChequesTest
{
protected:
    void SetUp() override
    {
        ChequesTest::SetUp();
        Ejecutar("delete from asientos");
        Ejecutar("delete from cheques_emitidos_analiticas");
        Ejecutar("delete from comprobantes");
        Ejecutar("update chequeras set prox_nro=1001, prox_sec=2, cheques_a_mano=1 where "
                 "id_chequera='CHQ900'");
        dispositivo = carpeta.filePath("lp0");
        QFile ini(carpeta.filePath("printer.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("[Puerto]\r\nPuerto=" + dispositivo + "\r\n").toUtf8());
        ini.close();
        QFile(dispositivo).open(QIODevice::WriteOnly);
        e = std::make_unique<TEmisionCheques>(*mutual);
        e->RutaPrinterIni = carpeta.filePath("printer.ini");
        e->RutaLog = carpeta.filePath("log_ch.txt");
        e->Lector = [this](int) { return estado; };
        Guion().Limpiar();
    }

    // The three cheques of a run, chosen in this order.
    void TresCheques()
    {
        Cheque("1234.50", "PEREZ, JUAN", QDate(2024, 3, 5), QDate(2024, 3, 20));
        Cheque("200.00", "PEÑA, MARIA DEL CARMEN", QDate(2024, 3, 6), QDate(2024, 3, 6));
        Cheque("0.75", "LIBRERIA", QDate(2024, 3, 7), QDate(2024, 3, 9));
        Cheque("99.00", "OTRO BANCO SA", QDate(2024, 3, 7), QDate(2024, 3, 9));
        Ejecutar("update comprobantes set id_analitica='00300002' where observaciones='OTRO "
                 "BANCO SA'");
        e->Preparar();
        ASSERT_TRUE(e->ElegirBanco(kBanco));
        ASSERT_EQ(e->Chequeras.size(), 1);
        EXPECT_EQ(e->Chequeras[0].texto, "Cheque | A 1000-1049");
        e->ElegirChequera(0);
        EXPECT_EQ(e->NumeroPrimero, "1001");
        EXPECT_EQ(e->SecuenciaPrimera, 2);
        ASSERT_EQ(e->NoEmitidos.size(), 3); // the other bank's cheque is not offered
        e->Agregar({0, 1, 2});
        EXPECT_EQ(e->Total(), Currency::DesdeCentavos(143525));
    }

    QStringList Numeros()
    {
        QStringList r;
        auto f = bd->Consultar(
            "select observaciones, letra_comprob, nro_comprob, impreso, "
            "ifnull(fecha_ultima_impresion=curdate(), 0) as hoy from comprobantes where "
            "id_tipo_comprob='CHQ' order by importe desc");
        for (const cRecSet *x = f.get(); x; x = x->Siguiente())
            r << QStringList{x->Valor("observaciones"), x->Valor("letra_comprob"),
                             x->Valor("nro_comprob"), x->Valor("impreso"), x->Valor("hoy")}
                     .join(' ');
        return r;
    }

    QString Chequera()
    {
        return bd->ConsultarValor("select concat(prox_nro, ' ', prox_sec, ' ', cheques_a_mano) "
                                  "from chequeras where id_chequera='CHQ900'");
    }

    uint8_t estado = TImpresoraMatrizPuntos::BitNoOcupada | TImpresoraMatrizPuntos::BitEnLinea;
    QString dispositivo;
    std::unique_ptr<TEmisionCheques> e;
};

// Sequences 1-2 from 2: the cheques go on 2, 1, 2; every byte of the run as the printer gets it.
TEST_F(EmisionTest, UnaCorridaCompletaYSuConfirmacion)
{
    TresCheques();
    Guion().respuestas = {Dialogos::Respuesta::Ok, Dialogos::Respuesta::Ok};
    ASSERT_TRUE(e->Imprimir()) << Guion().Textos().join('\n').toStdString();
    EXPECT_EQ(Guion().Textos(),
              (QStringList{"Coloque en la impresora el formulario continuo con el cheque de  "
                           "numeración 1001 y secuencia 2 en la primera posición.\rPresione "
                           "Aceptar para iniciar la impresión",
                           "Confirme la impresión de los cheques quitando la marca de aquellos "
                           "que se imprimieron mal"}));
    QStringList filas;
    for (const TChequeAEmitir &c : e->AEmitir)
        filas << QStringLiteral("[%1] %2 %3").arg(c.nro).arg(c.secuencia).arg(c.marcado);
    EXPECT_EQ(filas, (QStringList{"[    1001] 2 1", "[    1002] 1 1", "[    1003] 2 1"}));
    const QByteArray esperado =
        Leer(QDir(QStringLiteral(TEST_DATA_DIR "/dorados")).filePath("corrida_cheques.bin"));
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_EQ(Leer(dispositivo), esperado);
    EXPECT_EQ(Leer(e->RutaLog),
              "Creando impresora...\nCargando formatos de la chequera...\nPreparando formatos de "
              "la chequera...\nBuscando cheques en el rango...\nVerificando inicio del rango de "
              "cheques...\nVerificando fin del rango de cheques...\nVerificando cantidad de "
              "cheques en la chequera...\nInicializando impresora...\nPidiendo autorizacion para "
              "imprimir...\nImprimiendo cheque: 1001\nImprimiendo cheque: 1002\nImprimiendo "
              "cheque: 1003\n");

    // Nothing is numbered until the user confirms.
    EXPECT_EQ(Valor1("select count(*) from comprobantes where nro_comprob is not null and "
                     "id_tipo_comprob='CHQ'"),
              "0");
    e->AEmitir[1].aOrdenDe = "PEÑA, MARIA";
    ASSERT_TRUE(e->Confirmar());
    EXPECT_EQ(Numeros(), (QStringList{"PEREZ, JUAN A 1001 1 1", "PEÑA, MARIA A 1002 1 1",
                                      "OTRO BANCO SA   0 0", "LIBRERIA A 1003 1 1"}));
    EXPECT_EQ(Chequera(), "1004 1 0");
    // The screen is loaded again: the numbered cheques are not offered any more.
    EXPECT_TRUE(e->NoEmitidos.isEmpty());
    EXPECT_EQ(e->NumeroPrimero, "1004");
    EXPECT_EQ(e->SecuenciaPrimera, 1);
}

// Only the first of three kept: its number is stored, the checkbook follows it, and the
// sequence follows the last cheque printed; the other two stay waiting.
TEST_F(EmisionTest, SoloSeNumeranLosChequesQueQuedaronMarcados)
{
    TresCheques();
    Guion().respuestas = {Dialogos::Respuesta::Ok, Dialogos::Respuesta::Ok};
    ASSERT_TRUE(e->Imprimir());
    e->AEmitir[1].marcado = e->AEmitir[2].marcado = false;
    ASSERT_TRUE(e->Confirmar());
    EXPECT_EQ(Numeros(), (QStringList{"PEREZ, JUAN A 1001 1 1", "PEÑA, MARIA DEL CARMEN   0 0",
                                      "OTRO BANCO SA   0 0", "LIBRERIA   0 0"}));
    EXPECT_EQ(Chequera(), "1002 1 0");
    EXPECT_EQ(e->NoEmitidos.size(), 2);

    // Declining the confirmation forgets the run: nothing numbered, the marks gone.
    e->Agregar({0});
    e->NumeroPrimero = "1002";
    Guion().respuestas = {Dialogos::Respuesta::Ok, Dialogos::Respuesta::Cancelar};
    EXPECT_FALSE(e->Imprimir());
    EXPECT_FALSE(e->Impreso);
    EXPECT_TRUE(e->AEmitir[0].nro.isEmpty());
    EXPECT_FALSE(e->AEmitir[0].conMarca);
    EXPECT_FALSE(e->Confirmar());
    EXPECT_EQ(Chequera(), "1002 1 0");
}

// The range checks, the number and the layout refuse the run before the printer is opened.
TEST_F(EmisionTest, CorridasRechazadasAntesDeImprimir)
{
    TresCheques();
    Cheque("10.00", "YA EMITIDO", QDate(2024, 3, 1), QDate(2024, 3, 1));
    Ejecutar("update comprobantes set nro_comprob=1040, letra_comprob='A' where "
             "observaciones='YA EMITIDO'");
    const struct
    {
        const char *primero;
        int cantidad;
        const char *mensaje;
    } casos[] = {
        {"1049", 2,
         "El rango de cheques a imprimir supera al rango de cheques disponibles\rde la chequera"},
        {"999", 1,
         "El rango de cheques a imprimir empieza antes del primer cheque\rde la chequera"},
        {"1050", 1,
         "El rango de cheques a imprimir empieza después del último cheque\rde la "
         "chequera"},
        {"1038", 3, "Ya existen cheques emitidos dentro del rango"},
        {"10x", 1, "El número del primer cheque ingresado no es válido"},
    };
    for (const auto &c : casos) {
        Guion().Limpiar();
        e->Quitar({0, 1, 2});
        QList<int> indices;
        for (int i = 0; i < c.cantidad; ++i)
            indices << i;
        e->Agregar(indices);
        e->NumeroPrimero = c.primero;
        EXPECT_FALSE(e->Imprimir()) << c.primero;
        EXPECT_EQ(Guion().Textos(), QStringList{c.mensaje}) << c.primero;
        EXPECT_TRUE(Leer(e->RutaLog).endsWith(QByteArray("ERROR: ") + c.mensaje + "\n"));
        EXPECT_EQ(AbiertosSobre(dispositivo), 0);
    }
    EXPECT_TRUE(Leer(dispositivo).isEmpty());

    // A payee that does not fit its segments refuses the whole run, nothing printed.
    Guion().Limpiar();
    e->Quitar({0, 1, 2});
    e->Agregar({0, 1});
    e->AEmitir[1].aOrdenDe = "ASOCIACION MUTUAL DE LOS EMPLEADOS Y FUNCIONARIOS DE LA CIUDAD";
    e->NumeroPrimero = "1001";
    EXPECT_FALSE(e->Imprimir());
    ASSERT_EQ(Guion().Textos().size(), 1);
    EXPECT_TRUE(Guion().Textos()[0].startsWith(
        "No se pudieron imprimir los cheques. Cheque 1002 (secuencia 1): El campo A Orden De"));
    EXPECT_TRUE(Leer(dispositivo).isEmpty());
    EXPECT_EQ(Numeros().filter(" A 10").size(), 1); // only the one numbered by hand
    EXPECT_EQ(Chequera(), "1001 2 1");
}

// A printer that is off refuses the run; one that runs out of paper half-way leaves the rows
// ticked as far as they went, and the page length still goes out before the device is closed.
TEST_F(EmisionTest, FallasDeLaImpresora)
{
    TresCheques();
    estado = TImpresoraMatrizPuntos::EstadoApagada;
    EXPECT_FALSE(e->Imprimir());
    EXPECT_EQ(Guion().Textos(), QStringList{"No se pudieron imprimir los cheques. Impresora "
                                            "apagada o desconectada"});
    EXPECT_TRUE(Leer(dispositivo).isEmpty());
    EXPECT_EQ(AbiertosSobre(dispositivo), 0);

    Guion().Limpiar();
    estado = TImpresoraMatrizPuntos::BitNoOcupada | TImpresoraMatrizPuntos::BitEnLinea;
    int escrituras = 0;
    int abiertoDurante = 0;
    e->Lector = [&](int) -> uint8_t {
        abiertoDurante = AbiertosSobre(dispositivo);
        // Status read at opening, then once per cheque: the third finds no paper.
        return ++escrituras >= 4 ? TImpresoraMatrizPuntos::BitSinPapel : estado;
    };
    Guion().respuestas = {Dialogos::Respuesta::Ok, Dialogos::Respuesta::Ok};
    ASSERT_TRUE(e->Imprimir());
    EXPECT_EQ(Guion().Textos()[1], "No se pudo completar la impresión. Impresora sin papel");
    EXPECT_TRUE(e->AEmitir[2].marcado); // ticked before it was sent
    EXPECT_TRUE(Leer(dispositivo).endsWith(QByteArray("\x1B\x43\x18", 3)));
    EXPECT_TRUE(Leer(e->RutaLog).endsWith("ERROR: Impresora sin papel\n"));
    EXPECT_EQ(abiertoDurante, 1);
    EXPECT_EQ(AbiertosSobre(dispositivo), 0);
    e->AEmitir[2].marcado = false;
    ASSERT_TRUE(e->Confirmar());
    EXPECT_EQ(Chequera(), "1003 2 0");
}

// An employer chosen: only the cheques recorded for its members are offered.
TEST_F(EmisionTest, LaDependenciaFiltraLosChequesDeSusSocios)
{
    const QDate d(2024, 3, 5);
    Cheque("10.00", "PEREZ, JUAN", d, d);
    Cheque("20.00", "LIBRERIA", d, d, "PRV", "00400001");
    e->Preparar();
    ASSERT_TRUE(e->ElegirBanco(kBanco));
    e->ElegirChequera(0);
    EXPECT_EQ(e->NoEmitidos.size(), 2);
    e->ElegirDependencia("00190001");
    ASSERT_EQ(e->NoEmitidos.size(), 1);
    EXPECT_EQ(e->NoEmitidos[0].aOrdenDe, "PEREZ, JUAN");
    e->ElegirDependencia("00199999");
    EXPECT_TRUE(e->NoEmitidos.isEmpty());
}
