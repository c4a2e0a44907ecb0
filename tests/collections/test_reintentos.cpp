// A unit of work the server gave up on (a deadlock, a lock wait) runs again: the order's file and
// registrations start over and the posting reads its answer again, so that each is written once.
#include "FixtureCobranzas.h"

#include "collections/UProcesadorCobranzaBancoGalicia.h"

#include <chrono>
#include <thread>

namespace {

class Reintentos : public CobranzasTest
{
protected:
    const QDate fecha{2004, 3, 5};
};

} // namespace

TEST_F(Reintentos, LaOrdenEmpiezaDeNuevoSuArchivo)
{
    const QString banco = Banco(PROCESADOR_COBRANZA_GALICIA);
    const QStringList socios = {Socio(), Socio(), Socio()};
    auto p = Procesador(PROCESADOR_COBRANZA_GALICIA, banco, fecha, "200403");
    int llamadas = 0, dadas = 0;
    bool rechazado = false;
    p->OnCambioSocio = [&](QString &socio, int &cuota, Currency &importe, QDate &f, bool &fin,
                           bool &) {
        ++llamadas;
        // The second line finds the server giving up on a deadlock: the whole unit goes back.
        if (llamadas == 2 && !rechazado) {
            rechazado = true;
            mutual->FallaBD(EBDAccessError("Deadlock found when trying to get lock", 1213));
        }
        if (dadas == socios.size()) {
            fin = true;
            return;
        }
        socio = socios[dadas++];
        cuota = 1;
        importe = Currency::DesdeCentavos(1000);
        f = fecha;
    };
    ASSERT_TRUE(p->GenerarOrdenCobranza(Currency::DesdeCentavos(3000)));
    EXPECT_TRUE(rechazado);
    EXPECT_EQ(llamadas, 5) << "the first line is not asked for again";
    const auto l = LineasDe(LeerArchivo(ArchivoEnvio(banco)));
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0].mid(25, 21), "000000000030000000003");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(l[i + 1].mid(4, 8), socios[i].toLatin1());
    EXPECT_EQ(Asientos(p->IdComprobante()).size(), 4);
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_analitica='" + banco + "'"), "1");
    EXPECT_EQ(Valor1("select count(*) from altas_debitos where id_analitica='" + banco + "'"), "3");
    EXPECT_EQ(Valor1("select count(*) from ordenes_cobranza_generadas where id_analitica='" +
                     banco + "'"),
              "1");
}

TEST_F(Reintentos, LaCobranzaSeGrabaUnaVezTrasEsperarUnBloqueo)
{
    const QString banco = Banco(PROCESADOR_COBRANZA_CREDICOOP);
    const QString socio = Socio();
    const QString prestamo = Deuda(socio, {5000}, QDate(2004, 2, 1));
    auto p = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    ASSERT_TRUE(Generar(*p, {{socio, 5000, fecha}}));
    const QString orden = p->IdComprobante();
    EscribirArchivo(ArchivoRespuesta(banco),
                    RespuestaCredicoop(LeerArchivo(ArchivoEnvio(banco)), {}));
    auto q = Procesador(PROCESADOR_COBRANZA_CREDICOOP, banco, fecha, "200403");
    Cargar(*q);
    int lecturas = 0;
    q->OnAplicarSocio = [&](const QString &, bool &) { ++lecturas; };

    // Another workstation holds the order's item for a while: the first attempt's line waits
    // past the lock wait the server allows, and the posting runs again.
    std::shared_ptr<CBDAccess> conexion;
    auto otro = OtroPuesto(conexion);
    conexion->IniciarTransaccion();
    conexion->Consultar("select * from asientos where apl_comprob='" + orden +
                        "' and apl_cuota=1 for update");
    Ejecutar("set session innodb_lock_wait_timeout=1");
    std::thread liberar([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        conexion->ConfirmarTransaccion();
    });
    try {
        q->GrabarCobranza(true);
    } catch (...) {
        liberar.join();
        throw;
    }
    liberar.join();
    EXPECT_GE(lecturas, 2) << "the answer was read again";
    const QString c = q->IdComprobante();
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_analitica='" + banco +
                     "' and id_tipo_comprob='" + Def("TCOM_COBRANZA") + "'"),
              "1");
    EXPECT_EQ(Asientos(c).size(), 4);
    EXPECT_EQ(Saldo(socio, "CC_DPRESTAMO"), 0);
    EXPECT_EQ(Saldo(socio, "CC_ACOBSOCIOS"), 0);
    EXPECT_FALSE(prestamo.isEmpty());
}
