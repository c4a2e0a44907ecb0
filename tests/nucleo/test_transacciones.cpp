// Units of work on the real server: nesting through savepoints, the run again after a deadlock,
// and the caches a rolled-back unit must not leave behind.
#include "Fixture.h"

#include <atomic>
#include <thread>

namespace {

TDatosComprobante Recibo(TNucleo &n, const QString &socio)
{
    TDatosComprobante d;
    d.tipo = n.Definicion("TCOM_RECIBO");
    d.letra = n.Definicion("LCOM_RECIBO");
    d.sucursal = "0001";
    d.fechaContable = QDate(2026, 4, 30);
    d.fechaEmision = QDate(2026, 4, 30);
    d.tipoAnalitica = n.Definicion("TANA_SOCIO");
    d.idAnalitica = socio;
    d.importe = Currency::DesdeCentavos(1000);
    d.tipoAlta = n.Definicion("TALTA_ORIGEN");
    return d;
}

// A balanced voucher of the member: the member's item and its counterpart.
QString ReciboConAsientos(TNucleo &n, const QString &socio)
{
    const QString id = n.AltaComprobante(Recibo(n, socio));
    for (QChar dh : {QLatin1Char('D'), QLatin1Char('H')}) {
        TDatosAsiento a;
        a.comprobOrigen = id;
        a.nroPase = dh == QLatin1Char('D') ? 1 : 2;
        a.comprobDerivado = id;
        a.cuota = 1;
        a.fAplicacion = QDate(2026, 4, 30);
        a.cuenta = dh == QLatin1Char('D') ? "1001" : "4001";
        a.tipoAnalitica = n.Definicion("TANA_SOCIO");
        a.idAnalitica = socio;
        a.debeHaber = dh;
        a.importe = Currency::DesdeCentavos(1000);
        a.aplComprob = id;
        a.aplCuota = 1;
        n.AltaAsiento(a);
    }
    return id;
}

} // namespace

TEST_F(NucleoTest, UnidadesAnidadasUsanPuntosDeGuardado)
{
    const QString cuenta = "select count(*) from comprobantes where id_analitica='%1'";
    // An inner failure undoes only the inner part; the outer unit commits the rest.
    QString externo, interno;
    mutual->EjecutarEnTransaccion([&] {
        externo = ReciboConAsientos(*mutual, "00100501");
        EXPECT_EQ(mutual->NivelTransaccion(), 1);
        try {
            mutual->EjecutarEnTransaccion([&] {
                EXPECT_EQ(mutual->NivelTransaccion(), 2);
                interno = ReciboConAsientos(*mutual, "00100502");
                throw EMutualError("falla adentro");
            });
            ADD_FAILURE();
        } catch (const EMutualError &) {
        }
        // Still inside the outer transaction, not committed by a second START TRANSACTION.
        EXPECT_TRUE(mutual->EnTransaccion());
    });
    EXPECT_EQ(mutual->NivelTransaccion(), 0);
    EXPECT_FALSE(mutual->EnTransaccion());
    EXPECT_EQ(Valor1(cuenta.arg("00100501")), "1");
    EXPECT_EQ(Valor1(cuenta.arg("00100502")), "0");
    EXPECT_EQ(Valor1("select count(*) from asientos where comprob_origen='" + interno + "'"), "0");

    // A failure of the outer unit after the inner one succeeded rolls back the whole.
    EXPECT_THROW(mutual->EjecutarEnTransaccion([&] {
        ReciboConAsientos(*mutual, "00100503");
        mutual->EjecutarEnTransaccion([&] { ReciboConAsientos(*mutual, "00100504"); });
        throw EMutualError("falla afuera");
    }),
                 EMutualError);
    EXPECT_EQ(Valor1(cuenta.arg("00100503")), "0");
    EXPECT_EQ(Valor1(cuenta.arg("00100504")), "0");
    EXPECT_EQ(mutual->NivelTransaccion(), 0);

    // Plain guards nest the same way.
    {
        TTransaccion afuera(*mutual);
        ReciboConAsientos(*mutual, "00100505");
        {
            TTransaccion adentro(*mutual);
            ReciboConAsientos(*mutual, "00100506");
        } // not confirmed: back to its savepoint
        afuera.Confirmar();
    }
    EXPECT_EQ(Valor1(cuenta.arg("00100505")), "1");
    EXPECT_EQ(Valor1(cuenta.arg("00100506")), "0");
}

TEST_F(NucleoTest, UnidadInterrumpidaPorUnBloqueoMutuoSeVuelveAEjecutar)
{
    Ejecutar("insert into numeros_comprobantes (id_tipo_comprob,letra,nro_sucursal,prox_nro) "
             "values ('DLA','X','0001',0),('DLB','X','0001',0)");
    std::shared_ptr<CBDAccess> conexion2;
    auto otro = OtroPuesto(conexion2);

    // Each workstation takes the two rows in the opposite order; both wait at the middle on
    // their first attempt, so one of them is chosen as the deadlock victim.
    std::atomic<int> enElMedio{0};
    std::atomic<int> intentos{0};
    auto trabajo = [&](TMutualMySQL &m, const char *primero, const char *segundo) {
        bool primeraVez = true;
        m.EjecutarEnTransaccion([&] {
            ++intentos;
            const QString sql = "update numeros_comprobantes set prox_nro=prox_nro+1 where "
                                "id_tipo_comprob='%1'";
            m.Ejecutar(sql.arg(primero));
            if (primeraVez) {
                primeraVez = false;
                ++enElMedio;
                for (int i = 0; i < 500 && enElMedio < 2; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            m.Ejecutar(sql.arg(segundo));
        });
    };
    std::exception_ptr falla1, falla2;
    std::thread t1([&] {
        try {
            trabajo(*mutual, "DLA", "DLB");
        } catch (...) {
            falla1 = std::current_exception();
        }
    });
    std::thread t2([&] {
        try {
            trabajo(*otro, "DLB", "DLA");
        } catch (...) {
            falla2 = std::current_exception();
        }
    });
    t1.join();
    t2.join();
    EXPECT_FALSE(falla1);
    EXPECT_FALSE(falla2);
    // Both saves committed; one of them ran twice.
    EXPECT_EQ(Valor1("select prox_nro from numeros_comprobantes where id_tipo_comprob='DLA'"), "2");
    EXPECT_EQ(Valor1("select prox_nro from numeros_comprobantes where id_tipo_comprob='DLB'"), "2");
    EXPECT_EQ(intentos.load(), 3);
}

TEST_F(NucleoTest, UnBloqueoQueNoCedeSeInformaDespuesDeLosReintentos)
{
    Ejecutar("insert into numeros_comprobantes (id_tipo_comprob,letra,nro_sucursal,prox_nro) "
             "values ('DLC','X','0001',0)");
    std::shared_ptr<CBDAccess> conexion2;
    auto otro = OtroPuesto(conexion2);
    // Another workstation holds the row for the whole test.
    otro->IniciarTransaccion();
    otro->Ejecutar("update numeros_comprobantes set prox_nro=prox_nro+1 where "
                   "id_tipo_comprob='DLC'");
    Ejecutar("set session innodb_lock_wait_timeout=1");
    int intentos = 0;
    try {
        mutual->EjecutarEnTransaccion([&] {
            ++intentos;
            mutual->Ejecutar("update numeros_comprobantes set prox_nro=prox_nro+10 where "
                             "id_tipo_comprob='DLC'");
        });
        ADD_FAILURE();
    } catch (const EMutualBloqueo &e) {
        EXPECT_TRUE(e.Mensaje().startsWith("Error de Base de Datos\n")) << e.Mensaje();
    }
    EXPECT_EQ(intentos, TNucleo::kIntentosTrasEspera);
    otro->AnularTransaccion();
    EXPECT_EQ(Valor1("select prox_nro from numeros_comprobantes where id_tipo_comprob='DLC'"), "0");
    // Other failures are not run again.
    intentos = 0;
    EXPECT_THROW(mutual->EjecutarEnTransaccion([&] {
        ++intentos;
        mutual->Ejecutar("insert into tabla_que_no_existe values (1)");
    }),
                 EMutualMySQLError);
    EXPECT_EQ(intentos, 1);
}

TEST_F(NucleoTest, UnBloqueoMutuoSeReintentaHastaElPlazoYSeCuenta)
{
    // What a commit gets on a cluster when another office changed the same rows first.
    const QString bloqueo = "signal sqlstate '40001' set mysql_errno=1213, message_text='Deadlock "
                            "found when trying to get lock; try restarting transaction'";
    int intentos = 0;
    mutual->EjecutarEnTransaccion([&] {
        if (++intentos < 3)
            mutual->Ejecutar(bloqueo);
        mutual->Ejecutar("insert into numeros_comprobantes (id_tipo_comprob,letra,nro_sucursal,"
                         "prox_nro) values ('DLD','X','0001',7)");
    });
    EXPECT_EQ(intentos, 3);
    EXPECT_EQ(Valor1("select count(*) from numeros_comprobantes where id_tipo_comprob='DLD'"), "1");
    EXPECT_EQ(mutual->Reintentos().unidades, 1);
    EXPECT_EQ(mutual->Reintentos().reintentos, 2);
    EXPECT_EQ(mutual->Reintentos().maxIntentos, 3);

    // One that never gets through is reported once its time is up, with nothing written.
    mutual->AsignarPlazoReintentos(std::chrono::milliseconds(300));
    intentos = 0;
    try {
        mutual->EjecutarEnTransaccion([&] {
            ++intentos;
            mutual->Ejecutar("update numeros_comprobantes set prox_nro=prox_nro+1 where "
                             "id_tipo_comprob='DLD'");
            mutual->Ejecutar(bloqueo);
        });
        ADD_FAILURE();
    } catch (const EMutualBloqueo &e) {
        EXPECT_TRUE(e.Mensaje().startsWith("Error de Base de Datos\n")) << e.Mensaje();
    }
    EXPECT_GT(intentos, 1);
    EXPECT_LT(intentos, TNucleo::kIntentosUnidad);
    EXPECT_EQ(mutual->Reintentos().maxIntentos, intentos);
    EXPECT_EQ(mutual->Reintentos().unidades, 1);
    EXPECT_EQ(Valor1("select prox_nro from numeros_comprobantes where id_tipo_comprob='DLD'"), "7");
}

TEST_F(NucleoTest, UnaUnidadDeshechaNoDejaSecuenciasDeAplicacion)
{
    const QString id = ReciboConAsientos(*mutual, "00100510"); // item id/1 has sequences 1, 2
    auto linea = [&](const QChar dh) {
        TDatosAsiento a;
        a.comprobOrigen = id;
        a.nroPase = 9;
        a.comprobDerivado = id;
        a.cuota = 1;
        a.fAplicacion = QDate(2026, 5, 1);
        a.cuenta = "1001";
        a.tipoAnalitica = mutual->Definicion("TANA_SOCIO");
        a.idAnalitica = "00100510";
        a.debeHaber = dh;
        a.importe = Currency::DesdeCentavos(500);
        a.aplComprob = id;
        a.aplCuota = 1;
        return a;
    };
    EXPECT_THROW(mutual->EjecutarEnTransaccion([&] {
        mutual->AltaAsiento(linea('H'));
        mutual->AltaAsiento(linea('D'));
        throw EMutualError("el usuario canceló");
    }),
                 EMutualError);
    mutual->EjecutarEnTransaccion([&] {
        mutual->AltaAsiento(linea('H'));
        mutual->AltaAsiento(linea('D'));
    });
    EXPECT_EQ(Valor1("select group_concat(sec_aplicacion order by sec_aplicacion) from asientos "
                     "where apl_comprob='" +
                     id + "'"),
              "1,2,3,4");
}

TEST_F(NucleoTest, PuestosQueNumeranEnOrdenesCruzadosNoSeBloquean)
{
    // One workstation saves a numbered voucher then an unnumbered one, the other the reverse:
    // identifiers come from sequences that hold no lock, so only the voucher counter is waited
    // for and no save fails.
    std::shared_ptr<CBDAccess> conexion2;
    auto otro = OtroPuesto(conexion2);
    constexpr int kGrabaciones = 300;
    auto puesto = [&](TMutualMySQL &m, bool numeradoPrimero, QStringList &fallas) {
        TDatosComprobante numerado = Recibo(m, "00100520");
        numerado.sucursal = "0042";
        TDatosComprobante sinNumero = numerado;
        sinNumero.tipo = m.Definicion("TCOM_COBRANZA");
        for (int i = 0; i < kGrabaciones; ++i) {
            try {
                m.EjecutarEnTransaccion([&] {
                    m.AltaComprobante(numeradoPrimero ? numerado : sinNumero);
                    m.AltaComprobante(numeradoPrimero ? sinNumero : numerado);
                });
            } catch (const std::exception &e) {
                fallas << QString::fromUtf8(e.what());
            }
        }
    };
    QStringList fallas1, fallas2;
    std::thread t1([&] { puesto(*mutual, true, fallas1); });
    std::thread t2([&] { puesto(*otro, false, fallas2); });
    t1.join();
    t2.join();
    EXPECT_EQ(fallas1, QStringList());
    EXPECT_EQ(fallas2, QStringList());
    // Voucher numbers have no gaps and no repeats.
    EXPECT_EQ(Valor1("select concat(count(*), '/', count(distinct nro_comprob), '/', "
                     "min(nro_comprob), '/', max(nro_comprob)) from comprobantes where "
                     "nro_sucursal='0042' and id_tipo_comprob='" +
                     mutual->Definicion("TCOM_RECIBO") + "'"),
              "600/600/1/600");
}

TEST_F(NucleoTest, LineasDeVariosPuestosSobreUnItemSeNumeranSinRepetir)
{
    // Line by line on both workstations, then one of them reading the item's next number in
    // bulk (as a collection posting does) while the other goes line by line.
    for (const bool enBloque : {false, true}) {
        SCOPED_TRACE(enBloque ? "reserva en bloque" : "línea por línea");
        const QString id = mutual->AltaComprobante(Recibo(*mutual, "00100530"));
        std::shared_ptr<CBDAccess> conexion2;
        auto otro = OtroPuesto(conexion2);
        // Each save applies a balanced pair of lines to the same item of the voucher.
        auto puesto = [&](TMutualMySQL &m, int veces, bool reservar) {
            for (int i = 0; i < veces; ++i)
                m.EjecutarEnTransaccion([&] {
                    if (reservar)
                        m.ReservarSecuenciasAplicacion({{id, 1}});
                    for (QChar dh : {QLatin1Char('D'), QLatin1Char('H')}) {
                        TDatosAsiento a;
                        a.comprobOrigen = id;
                        a.nroPase = i;
                        a.comprobDerivado = id;
                        a.cuota = 1;
                        a.fAplicacion = QDate(2026, 5, 2);
                        a.cuenta = "1001";
                        a.tipoAnalitica = m.Definicion("TANA_SOCIO");
                        a.idAnalitica = "00100530";
                        a.debeHaber = dh;
                        a.importe = Currency::DesdeCentavos(100);
                        a.aplComprob = id;
                        a.aplCuota = 1;
                        m.AltaAsiento(a);
                    }
                });
        };
        std::thread t1([&] { puesto(*mutual, 40, enBloque); });
        std::thread t2([&] { puesto(*otro, 40, false); });
        t1.join();
        t2.join();
        EXPECT_EQ(Valor1("select concat(count(*), '/', count(distinct sec_aplicacion), '/', "
                         "max(sec_aplicacion)) from asientos where apl_comprob='" +
                         id + "'"),
                  "160/160/160");
    }
}

TEST_F(NucleoTest, LaReservaEnBloqueSigueLaNumeracionDeCadaItem)
{
    const QString id = ReciboConAsientos(*mutual, "00100511"); // item id/1 has sequences 1, 2
    auto linea = [&](const QString &apl, int cuota) {
        TDatosAsiento a;
        a.comprobOrigen = id;
        a.nroPase = 9;
        a.comprobDerivado = id;
        a.cuota = 1;
        a.fAplicacion = QDate(2026, 5, 1);
        a.cuenta = "1001";
        a.tipoAnalitica = mutual->Definicion("TANA_SOCIO");
        a.idAnalitica = "00100511";
        a.debeHaber = 'D';
        a.importe = Currency::DesdeCentavos(500);
        a.aplComprob = apl;
        a.aplCuota = cuota;
        mutual->AltaAsiento(a);
        a.debeHaber = 'H';
        mutual->AltaAsiento(a);
    };
    auto secuencias = [&](int cuota) {
        return Valor1(QStringLiteral("select group_concat(sec_aplicacion order by sec_aplicacion) "
                                     "from asientos where apl_comprob='%1' and apl_cuota=%2")
                          .arg(id)
                          .arg(cuota));
    };
    // Outside a unit there is no lock to hold the numbers.
    EXPECT_THROW(mutual->ReservarSecuenciasAplicacion({{id, 1}}), ENucleoError);
    // A unit undone leaves nothing reserved: the next one reads the numbers again.
    EXPECT_THROW(mutual->EjecutarEnTransaccion([&] {
        mutual->ReservarSecuenciasAplicacion({{id, 1}, {id, 2}});
        linea(id, 1);
        throw EMutualError("el usuario canceló");
    }),
                 EMutualError);
    mutual->EjecutarEnTransaccion([&] {
        linea(id, 1); // numbered item by item before the reservation: 3, 4
        mutual->ReservarSecuenciasAplicacion({{id, 1}, {id, 2}, {id, 1}});
        linea(id, 1); // the reservation keeps the count already made: 5, 6
        linea(id, 2); // an item with no lines starts at 1
    });
    EXPECT_EQ(secuencias(1), "1,2,3,4,5,6");
    EXPECT_EQ(secuencias(2), "1,2");
    // The next unit reads the committed numbers, not the reservation of the last one.
    mutual->EjecutarEnTransaccion([&] {
        mutual->ReservarSecuenciasAplicacion({{id, 2}});
        linea(id, 2);
    });
    EXPECT_EQ(secuencias(2), "1,2,3,4");
}

TEST_F(NucleoTest, DosPuestosQueDanDeBajaElMismoComprobanteLoArchivanUnaVez)
{
    const QString id = ReciboConAsientos(*mutual, "00100540");
    std::shared_ptr<CBDAccess> conexion2;
    auto otro = OtroPuesto(conexion2);
    // The other workstation drops it inside a unit still open; this one waits for the row.
    std::atomic<bool> bajaPropia{true};
    std::thread propio;
    otro->EjecutarEnTransaccion([&] {
        EXPECT_TRUE(otro->BajaComprobante(id));
        propio = std::thread([&] { bajaPropia = mutual->BajaComprobante(id); });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    propio.join();
    EXPECT_FALSE(bajaPropia) << "a drop that found nothing is not reported as done";
    EXPECT_EQ(Valor1("select count(*) from bajas_comprobantes where id_comprob='" + id + "'"), "1");
    EXPECT_EQ(Valor1("select count(*) from comprobantes where id_comprob='" + id + "'"), "0");
    EXPECT_FALSE(mutual->BajaComprobante(id));
}

TEST_F(NucleoTest, LineasAgrupadasSeEnvianAntesDeLeerYSeDeshacenConSuUnidad)
{
    const QString socio = "00100512";
    const QString cuenta = "select count(*) from asientos where id_analitica='" + socio + "'";
    QString id;
    int pase = 0;
    auto par = [&] {
        for (QChar dh : {QLatin1Char('D'), QLatin1Char('H')}) {
            TDatosAsiento a;
            a.comprobOrigen = id;
            a.nroPase = ++pase;
            a.comprobDerivado = id;
            a.cuota = 1;
            a.fAplicacion = QDate(2026, 5, 3);
            a.cuenta = "1001";
            a.tipoAnalitica = mutual->Definicion("TANA_SOCIO");
            a.idAnalitica = socio;
            a.debeHaber = dh;
            a.importe = Currency::DesdeCentavos(250);
            a.aplComprob = id;
            a.aplCuota = 1;
            mutual->AltaAsiento(a);
        }
    };
    mutual->EjecutarEnTransaccion([&] {
        id = mutual->AltaComprobante(Recibo(*mutual, socio));
        const TNucleo::TAsientosAgrupados agrupados(*mutual);
        par();
        // A read through the same object sees the lines it has not sent yet.
        EXPECT_EQ(mutual->ConsultarValor(cuenta), "2");
        par();
        // A nested unit undone takes its own lines with it, not those written before it.
        EXPECT_THROW(mutual->EjecutarEnTransaccion([&] {
            par();
            throw EMutualError("el usuario canceló");
        }),
                     EMutualError);
        par(); // pending at commit
    });
    EXPECT_EQ(Valor1(cuenta), "6");
    EXPECT_EQ(Valor1("select group_concat(sec_aplicacion order by sec_aplicacion) from asientos "
                     "where apl_comprob='" +
                     id + "'"),
              "1,2,3,4,5,6");

    // A unit undone with lines still pending writes none of them.
    EXPECT_THROW(mutual->EjecutarEnTransaccion([&] {
        const TNucleo::TAsientosAgrupados agrupados(*mutual);
        par();
        throw EMutualError("el usuario canceló");
    }),
                 EMutualError);
    EXPECT_EQ(Valor1(cuenta), "6");

    // A line the server refuses fails its unit when the group is sent, with the line's message,
    // and nothing of the unit stays.
    try {
        mutual->EjecutarEnTransaccion([&] {
            const TNucleo::TAsientosAgrupados agrupados(*mutual);
            par();
            TDatosAsiento a;
            a.comprobOrigen = id;
            a.nroPase = ++pase;
            a.comprobDerivado = id;
            a.cuenta = QString(200, QLatin1Char('9')); // longer than the column
            a.fAplicacion = QDate(2026, 5, 3);
            a.tipoAnalitica = mutual->Definicion("TANA_SOCIO");
            a.idAnalitica = socio;
            a.debeHaber = 'D';
            a.aplComprob = id;
            a.aplCuota = 1;
            mutual->AltaAsiento(a);
        });
        ADD_FAILURE() << "la unidad terminó sin error";
    } catch (const ENucleoError &e) {
        EXPECT_TRUE(e.Mensaje().startsWith("No se pudo generar el asiento. Error de Base de Datos"))
            << e.Mensaje().toStdString();
    }
    EXPECT_EQ(Valor1(cuenta), "6");
}
