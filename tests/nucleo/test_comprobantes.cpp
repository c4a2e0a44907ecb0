// Identifiers, numbering, vouchers and ledger lines on the real server.
#include "Fixture.h"

#include "platform/UIni.h"

#include <thread>

namespace {

// Builds a receipt for the member 00100042, dated 31 March 2026, with type, letter, analytic type
// and entry kind read through the given service object's definitions, so each test can start from
// a full voucher and change one field. It takes the service object as a parameter so the threads
// in DosConexionesNumeranSinRepetir can pass their own.
TDatosComprobante Recibo(TNucleo &n)
{
    TDatosComprobante d;
    d.tipo = n.Definicion("TCOM_RECIBO");
    d.letra = n.Definicion("LCOM_RECIBO");
    d.sucursal = "0001";
    d.fechaContable = QDate(2026, 3, 31);
    d.fechaEmision = QDate(2026, 3, 31);
    d.tipoAnalitica = n.Definicion("TANA_SOCIO");
    d.idAnalitica = "00100042";
    // The amount is given in centavos: 12345 is read back from the stored voucher as "123.45".
    d.importe = Currency::DesdeCentavos(12345);
    d.tipoAlta = n.Definicion("TALTA_ORIGEN");
    return d;
}

} // namespace

// Generated identifiers start with the place code "001", and the width constant sets how many
// digits follow. For 42, Id9 gives "001" + "000000042", Id5 gives "001" + "00042", and Id3 pads 7
// to "001007".
TEST_F(NucleoTest, IdentificadoresConElCodigoDeLugar)
{
    EXPECT_EQ(mutual->IdLugar(), "001");
    EXPECT_EQ(mutual->FormatearId(TNucleo::Id9, 42), "001000000042");
    EXPECT_EQ(mutual->FormatearId(TNucleo::Id5, 42), "00100042");
    EXPECT_EQ(mutual->FormatearId(TNucleo::Id3, 7), "001007");
    // A single server is no office of a cluster: a code given to its node name changes nothing.
    Ejecutar("insert into lugares_nodo (nodo, idlugar) values (@@wsrep_node_name, '777')");
    // The second service object is built after the insert, so its own lookup of the place code can
    // see the new row. The expected "001" shows that on a single server the node row is ignored.
    std::shared_ptr<CBDAccess> conexion;
    auto otro = OtroPuesto(conexion);
    EXPECT_FALSE(otro->EsCluster());
    EXPECT_EQ(otro->IdLugar(), "001");
    // Deletes every row of lugares_nodo, so later tests on this database start with no node codes.
    Ejecutar("delete from lugares_nodo");
}

// Two calls on the same sequence return consecutive values. An unknown sequence name raises
// EMutualMySQLError whose text carries that name, instead of returning a value.
TEST_F(NucleoTest, SecuenciasConsecutivasYDesconocidas)
{
    const qint64 a = mutual->SiguienteValor("NucleoSeqIDPais");
    EXPECT_EQ(mutual->SiguienteValor("NucleoSeqIDPais"), a + 1);
    try {
        mutual->SiguienteValor("SeqInventada");
        FAIL();
    } catch (const EMutualMySQLError &e) {
        EXPECT_EQ(e.Mensaje(), "No se conoce la secuencia SeqInventada");
    }
}

// Branch "0077" has no counter row yet, so the first voucher gets number 1 and the counter row is
// created with prox_nro 2. The second call then gets number 2.
TEST_F(NucleoTest, NumeracionPropiaEmpiezaEnUnoYCreaElContador)
{
    TDatosComprobante d = Recibo(*mutual);
    d.sucursal = "0077";
    d.observaciones = "Pagó D'ANGELO en C:\\COBRANZA\\ y O'";
    const QString id1 = mutual->AltaComprobante(d);
    EXPECT_EQ(id1.size(), 12);
    EXPECT_TRUE(id1.startsWith("001"));
    EXPECT_EQ(Valor1("select nro_comprob from comprobantes where id_comprob='" + id1 + "'"), "1");
    EXPECT_EQ(Valor1("select prox_nro from numeros_comprobantes where id_tipo_comprob='REC' and "
                     "letra='X' and nro_sucursal='0077'"),
              "2");
    const QString id2 = mutual->AltaComprobante(d);
    EXPECT_EQ(Valor1("select nro_comprob from comprobantes where id_comprob='" + id2 + "'"), "2");
    auto r = mutual->BuscarComprobante(id1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Valor(r.get(), "observaciones"), d.observaciones);
    EXPECT_EQ(Valor(r.get(), "importe"), "123.45");
    EXPECT_EQ(Valor(r.get(), "periodo"), "202603");
    // With no comprobOrigen set, the stored origin column holds the voucher's own id.
    EXPECT_EQ(Valor(r.get(), "id_comprob_origen"), id1) << "sin origen, es su propio origen";
    // The user and workstation come from the fixture's logged-in session, not from
    // TDatosComprobante.
    EXPECT_EQ(Valor(r.get(), "id_usuario"), "00100007");
    EXPECT_EQ(Valor(r.get(), "equipo"), "PC1-2");
    // fechaEntrega was never set, so the column reads back empty.
    EXPECT_EQ(Valor(r.get(), "fecha_entrega"), "");
    EXPECT_NE(Valor(r.get(), "ts_alta"), "");
    // The layout is type, letter, branch, a dash, the number padded to eight digits, and the first
    // number as two digits after a slash. So (3, 42) gives "00000042/03", and -1 for both gives
    // blanks and dashes in place of the digits.
    EXPECT_EQ(mutual->TextoNumeroComprobante("REC", "X", 3, 42, "0001"), "REC X 0001-00000042/03");
    EXPECT_EQ(mutual->TextoNumeroComprobante("REC", "X", -1, -1, "0001"), "REC X 0001-  ----");
}

// The collection type has no numbering of its own, so nro_comprob stays null unless numeroExterno
// is given. In that case "5501" is stored as the number, and fecha_entrega reads back as
// dd/MM/yyyy.
TEST_F(NucleoTest, SinNumeracionPropiaNiNumeroExternoQuedaNulo)
{
    TDatosComprobante d = Recibo(*mutual);
    d.tipo = mutual->Definicion("TCOM_COBRANZA");
    const QString id = mutual->AltaComprobante(d);
    EXPECT_EQ(Valor1("select nro_comprob is null from comprobantes where id_comprob='" + id + "'"),
              "1");
    d.numeroExterno = "5501";
    d.fechaEntrega = QDate(2026, 4, 2);
    const QString id2 = mutual->AltaComprobante(d);
    EXPECT_EQ(Valor1("select nro_comprob from comprobantes where id_comprob='" + id2 + "'"),
              "5501");
    EXPECT_EQ(Valor1("select fecha_entrega from comprobantes where id_comprob='" + id2 + "'"),
              "02/04/2026");
}

// Branch "0088" has no counter, so the next voucher would be number 1, and a row with the same
// type, letter, branch and number 1 is inserted directly beforehand. The collision must surface as
// ENucleoError with a fixed text.
TEST_F(NucleoTest, ComprobanteRepetidoYFallaDeBase)
{
    TDatosComprobante d = Recibo(*mutual);
    d.sucursal = "0088";
    bd->Ejecutar("insert into comprobantes (id_comprob,id_tipo_comprob,letra_comprob,nro_sucursal,"
                 "nro_comprob) values ('999999999999','REC','X','0088',1)");
    try {
        mutual->AltaComprobante(d);
        FAIL();
    } catch (const ENucleoError &e) {
        EXPECT_EQ(e.Mensaje(), "El comprobante ya existe en la Base de Datos");
    }
    // Same voucher data, but a letter longer than the column: the failure comes from the server,
    // not from the duplicate check.
    d.letra = "XYZ-DEMASIADO-LARGA"; // the server refuses it in strict mode
    try {
        mutual->AltaComprobante(d);
        FAIL();
    } catch (const ENucleoError &e) {
        // The generic text, and the server's reason on a second line.
        EXPECT_TRUE(
            e.Mensaje().startsWith("No se pudo generar el comprobante. Error de Base de Datos\n"))
            << e.Mensaje();
        EXPECT_TRUE(e.Mensaje().contains("Data too long for column 'letra'")) << e.Mensaje();
    }
}

// Two ledger lines both apply to voucher id, instalment 1, and receive sec_aplicacion 1 and then
// 2. AltaAsiento returns the origin voucher's id. The observations hold a quote and a backslash to
// check they are stored unchanged.
TEST_F(NucleoTest, AsientosConSecuenciaDeAplicacion)
{
    const QString id = mutual->AltaComprobante(Recibo(*mutual));
    TDatosAsiento a;
    a.comprobOrigen = id;
    a.nroPase = 1;
    a.comprobDerivado = id;
    a.cuota = 1;
    a.fAplicacion = QDate(2026, 3, 31);
    a.cuenta = mutual->Definicion("CC_ACOBSOCIOS");
    a.tipoAnalitica = "SOC";
    a.idAnalitica = "00100042";
    a.importe = Currency::DesdeCentavos(1000);
    a.aplComprob = id;
    a.aplCuota = 1;
    a.observaciones = "cuota 1 de 'D\\A'";
    EXPECT_EQ(mutual->AltaAsiento(a), id);
    a.nroPase = 2;
    // Only the side changes for the second line; the sequence still advances, because it counts
    // per applied voucher and instalment.
    a.debeHaber = 'H';
    mutual->AltaAsiento(a);
    auto r =
        bd->Consultar("select * from asientos where comprob_origen='" + id + "' order by nro_pase");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Valor(r.get(), "sec_aplicacion"), "1");
    EXPECT_EQ(Valor(r->Siguiente(), "sec_aplicacion"), "2");
    EXPECT_EQ(Valor(r.get(), "observaciones"), a.observaciones);
    // A fresh service object (another workstation) continues from the stored maximum.
    TMutualMySQL otro;
    otro.AsignarBD(bd);
    // The object shares the connection but has no state of its own, so 3 comes from the stored
    // maximum 2 plus one. Instalment 2 has no lines, so its sequence starts at 1.
    EXPECT_EQ(otro.SecuenciaAplicacion(id, 1), 3);
    EXPECT_EQ(otro.SecuenciaAplicacion(id, 2), 1);
}

// A required missing definition throws EValidaDefinicion naming the key. An optional one returns
// an empty string. Repeating the optional lookup adds exactly one cache hit, so a missing result
// is cached as well.
TEST_F(NucleoTest, DefinicionesRequeridasYCacheadas)
{
    try {
        mutual->Definicion("TCOM_NO_EXISTE", true);
        FAIL();
    } catch (const EValidaDefinicion &e) {
        EXPECT_EQ(e.Mensaje(), "La definicion de TCOM_NO_EXISTE no se encuentra. Debe configurar "
                               "los parametros requeridos");
    }
    EXPECT_EQ(mutual->Definicion("TCOM_NO_EXISTE_2", false), "");
    const int aciertos = mutual->CacheBusquedas().Aciertos();
    EXPECT_EQ(mutual->Definicion("TCOM_NO_EXISTE_2", false), "");
    EXPECT_EQ(mutual->CacheBusquedas().Aciertos(), aciertos + 1) << "la segunda vez no consulta";
    EXPECT_EQ(mutual->Definicion("TCOM_RECIBO"), "REC");
    // Parametro has no optional form here: an unknown name throws.
    EXPECT_THROW(mutual->Parametro("no_existe"), EValidaDefinicion);
}

// Before any configuration is saved, Sucursal throws EMutualError. Once place, description and
// branch are saved, they are read back through Sucursal, LeerConfiguracion and DescripcionCliente,
// with the non-ASCII letter kept.
TEST_F(NucleoTest, SucursalYConfiguracion)
{
    try {
        mutual->Sucursal();
        FAIL();
    } catch (const EMutualError &e) {
        EXPECT_EQ(e.Mensaje(), "No se encuentra el número de sucursal");
    }
    ASSERT_TRUE(mutual->GuardarConfiguracion("001", "Mutual del Ñandú", "0003"));
    EXPECT_EQ(mutual->Sucursal(), "0003");
    const TConfiguracion c = mutual->LeerConfiguracion();
    EXPECT_EQ(c.idlugar, "001");
    EXPECT_EQ(c.Descripcion, "Mutual del Ñandú");
    EXPECT_EQ(mutual->DescripcionCliente(), "Mutual del Ñandú");

    // A description with a line break would inject lines into ORBELIA.INI: refused, and the
    // database is left as it was.
    EXPECT_THROW(mutual->GuardarConfiguracion("002", "Mutual\r\n[BD]\r\nServidor=x", "0003"),
                 EIniError);
    // Place "002" was refused, so the stored place is still "001".
    EXPECT_EQ(mutual->LeerConfiguracion().idlugar, "001");
    EXPECT_EQ(mutual->DescripcionCliente(), "Mutual del Ñandú");
    // A file that cannot be written is a failure, not a success.
    mutual->AsignarCarpetaConfiguracion(carpeta.filePath("no-existe"));
    EXPECT_THROW(mutual->GuardarConfiguracion("002", "Otra", "0004"), EIniError);
    // The failed write leaves the database place at "001" as well.
    EXPECT_EQ(mutual->LeerConfiguracion().idlugar, "001");
}

// Creates exercise E-2030 covering 203001 to 203012, with one open ("A") and one closed ("C")
// period. A period never created reports PeriodoInexistente. ModificarPeriodo can reopen a closed
// period. The periods are deleted before the exercise, and both calls report success.
TEST_F(NucleoTest, EjerciciosYEstadoDePeriodo)
{
    ASSERT_TRUE(mutual->AltaEjercicio("E-2030", "203001", "203012", "1"));
    EXPECT_TRUE(mutual->ExisteEjercicio("E-2030"));
    EXPECT_FALSE(mutual->ExisteEjercicio("E-1990"));
    mutual->AltaPeriodo("203001", "A", "E-2030");
    mutual->AltaPeriodo("203002", "C", "E-2030");
    EXPECT_EQ(mutual->EstadoPeriodo("203001"), TNucleo::PeriodoAbierto);
    EXPECT_EQ(mutual->EstadoPeriodo("203002"), TNucleo::PeriodoCerrado);
    EXPECT_EQ(mutual->EstadoPeriodo("203003"), TNucleo::PeriodoInexistente);
    EXPECT_TRUE(mutual->ExistePeriodo("203002"));
    mutual->ModificarPeriodo("203002", "A", "E-2030");
    EXPECT_EQ(mutual->EstadoPeriodo("203002"), TNucleo::PeriodoAbierto);
    auto p = mutual->ListarPeriodosEjercicio("E-2030");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Cantidad(), 2);
    EXPECT_TRUE(mutual->BorrarPeriodosEjercicio("E-2030"));
    EXPECT_TRUE(mutual->BorrarEjercicio("E-2030"));
    EXPECT_FALSE(mutual->ExistePeriodo("203001"));
}

// Two threads each create 250 vouchers in branch "0555". Each thread has its own connection and
// service object, shares the fixture session, and commits one transaction per voucher. Any
// exception is counted and reported instead of stopping the thread.
TEST_F(NucleoTest, DosConexionesNumeranSinRepetir)
{
    constexpr int kPorHilo = 250;
    QStringList ids[2];
    std::atomic<int> errores{0};
    auto trabajo = [&](int k) {
        // A separate connection per thread lets the two transactions really run against each other
        // on the server.
        auto propia = std::make_shared<CBDAccess>();
        propia->Conectar(base->CadenaConexion());
        TMutualMySQL m;
        m.AsignarBD(propia);
        m.AsignarSesion(&sesion);
        TDatosComprobante d = Recibo(m);
        d.sucursal = "0555";
        for (int i = 0; i < kPorHilo; ++i) {
            try {
                TTransaccion t(m);
                ids[k] << m.AltaComprobante(d);
                // Confirmar commits; if AltaComprobante throws, the guard is destroyed without it
                // and the voucher is not kept.
                t.Confirmar();
            } catch (const std::exception &e) {
                ++errores;
                ADD_FAILURE() << e.what();
            }
        }
    };
    std::thread a(trabajo, 0), b(trabajo, 1);
    a.join();
    b.join();
    EXPECT_EQ(errores.load(), 0);
    // Merging both lists into one set drops repeats, so a size of 500 means every identifier is
    // unique.
    QSet<QString> todos(ids[0].begin(), ids[0].end());
    todos.unite(QSet<QString>(ids[1].begin(), ids[1].end()));
    EXPECT_EQ(todos.size(), 2 * kPorHilo) << "identificadores distintos";
    EXPECT_EQ(Valor1("select count(distinct nro_comprob) from comprobantes where "
                     "nro_sucursal='0555'"),
              QString::number(2 * kPorHilo));
    // 500 distinct numbers with minimum 1 and maximum 500 means each of 1 to 500 appears once,
    // with no gaps.
    EXPECT_EQ(Valor1("select concat(min(nro_comprob),'-',max(nro_comprob)) from comprobantes "
                     "where nro_sucursal='0555'"),
              QStringLiteral("1-%1").arg(2 * kPorHilo))
        << "números consecutivos";
}

// A second exercise with the key "E-DUP" is refused by the server as a duplicate key and surfaces
// as EMutualClaveDuplicada. The second part throws out of a scope holding a TTransaccion that was
// never confirmed.
TEST_F(NucleoTest, ClaveDuplicadaDelServidorYTransaccionSinConfirmar)
{
    ASSERT_TRUE(mutual->AltaEjercicio("E-DUP", "204001", "204012", "A"));
    try {
        mutual->AltaEjercicio("E-DUP", "204101", "204112", "A");
        FAIL();
    } catch (const EMutualClaveDuplicada &e) {
        EXPECT_EQ(e.Mensaje(), "Clave duplicada");
    }
    try {
        TTransaccion t(*mutual);
        mutual->AltaPeriodo("204001", "A", "E-DUP");
        throw std::runtime_error("la pantalla falla antes de confirmar");
    } catch (const std::runtime_error &) {
    }
    // The period insert was undone when the guard was destroyed, and the object is no longer
    // inside a transaction.
    EXPECT_FALSE(mutual->ExistePeriodo("204001")) << "la guarda anula lo no confirmado";
    EXPECT_FALSE(mutual->EnTransaccion());
}

// User text with apostrophes is used as data. The search "o'bri" matches "ESCUELA O'BRIEN"
// regardless of case, while a text shaped like a condition returns no rows (nullptr) instead of
// every row.
TEST_F(NucleoTest, AnaliticasYBusquedasConTextoDelUsuario)
{
    bd->Ejecutar("insert into dependen (id_analitica, descripcion, a_orden_de) values "
                 "('00160001','ESCUELA O''BRIEN','Escuela O''Brien'),('00160002','OTRA','Otra')");
    EXPECT_EQ(mutual->TablaAnalitica("DEP"), "dependen");
    EXPECT_EQ(mutual->DescripcionAnalitica("DEP", "00160001"), "ESCUELA O'BRIEN");
    EXPECT_EQ(mutual->AOrdenDe("DEP", "00160001"), "Escuela O'Brien");
    auto r = mutual->BuscarAnaliticaPorDescripcion("DEP", "o'bri");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Cantidad(), 1);
    EXPECT_EQ(Valor(r.get(), "id_analitica"), "00160001");
    EXPECT_EQ(mutual->BuscarAnaliticaPorDescripcion("DEP", "x' or '1'='1"), nullptr);
    // The short code "60002" finds "00160002", the same place-code prefix plus five digits that
    // FormatearId Id5 builds.
    r = mutual->BuscarAnaliticaPorCodigo("DEP", "60002");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Valor(r.get(), "descripcion"), "OTRA");
    // The arguments are the table, the column searched for the text "esc", and equality filters;
    // the filter value with an apostrophe matches its row exactly.
    r = mutual->BuscarPorColumna("dependen", "descripcion", {{"a_orden_de", "Escuela O'Brien"}},
                                 "esc");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Cantidad(), 1);
    EXPECT_EQ(mutual->BuscarPorColumna("dependen", "descripcion", {{"a_orden_de", "x' or '1'='1"}},
                                       "esc"),
              nullptr);
}
