// The database object against the real private server.
#include "common/BaseDePrueba.h"
#include "data/UCadenaConexion.h"
#include "data/bdaccessClass.h"
#include "data/uSQL.h"

#include <arpa/inet.h>
#include <barrier>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Either code can come back from a session that another connection killed, as in the
// lost-connection tests below.
bool EsConexionPerdida(unsigned codigo)
{
    return codigo == 2006 || codigo == 2013;
}

// A loopback port nobody listens on.
QString PuertoSinServidor()
{
    // Binding to port 0 gets a free loopback port from the kernel; once the socket is closed,
    // nothing listens on that port.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &largo);
    ::close(s);
    return QString::number(ntohs(a.sin_port));
}

// One test database is shared by the whole suite, and its tables are created once in
// SetUpTestSuite. Each test gets its own fresh connection in bd. personas and vacia are read-only
// data, the v counters in filas only grow, and SetUp empties escritas before each test.
class BDAccess : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        base = new BaseDePrueba(BaseDePrueba::Opciones{false, false, false});
        // Row 2 holds NULLs and accented names, and row 3 has a date-time at midnight. tasa has
        // four decimals so the tests can check that the scale is kept.
        base->EjecutarScript(QStringLiteral(
            "CREATE TABLE personas (id INT PRIMARY KEY, nombre VARCHAR(60), importe "
            "DECIMAL(12,2), tasa DECIMAL(10,4), real_d DOUBLE, nacio DATE, ts DATETIME) "
            "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;"
            "CREATE TABLE vacia (id INT) ENGINE=InnoDB;"
            "INSERT INTO personas VALUES (1,'PEREZ, JUAN',5,0.1234,1.5,'2004-03-01',"
            "'2004-03-01 10:20:30'),"
            "(2,'ÑANDU, JOSÉ',NULL,0.6,NULL,NULL,'2004-03-02 11:00:00'),"
            "(3,'GOMEZ',1234.5,NULL,-2.25,'1999-12-31','2004-03-03 00:00:00');"
            "CREATE TABLE filas (id INT PRIMARY KEY, v INT) ENGINE=InnoDB;"
            "INSERT INTO filas VALUES (1,0),(2,0);"
            "CREATE TABLE escritas (id INT PRIMARY KEY) ENGINE=InnoDB;"));
    }
    static void TearDownTestSuite()
    {
        delete base;
        base = nullptr;
    }
    void SetUp() override
    {
        bd = Conexion();
        bd->Ejecutar("DELETE FROM escritas");
    }
    // Makes a separately connected object, for tests that need a second session to watch bd's data
    // or to compete with bd for locks.
    static std::shared_ptr<CBDAccess> Conexion()
    {
        auto c = std::make_shared<CBDAccess>();
        EXPECT_TRUE(c->Conectar(base->CadenaConexion()));
        return c;
    }
    static QString Escritas(CBDAccess &c)
    {
        // IFNULL turns the NULL of GROUP_CONCAT over no rows into empty text, so an empty table
        // reads as ""; otherwise the ids come sorted and comma-joined, for example 1,3.
        return c.ConsultarValor("SELECT IFNULL(GROUP_CONCAT(id ORDER BY id), '') FROM escritas");
    }

    static BaseDePrueba *base;
    std::shared_ptr<CBDAccess> bd;
};
BaseDePrueba *BDAccess::base = nullptr;

TEST_F(BDAccess, ConectarDosVecesDevuelveFalsoYSigueConectado)
{
    // A second Conectar on an object that is already connected answers false and keeps the
    // existing session.
    EXPECT_FALSE(bd->Conectar(base->CadenaConexion()));
    EXPECT_TRUE(bd->EstaConectado());
    EXPECT_EQ(bd->ConsultarValor("SELECT 7"), "7");
    EXPECT_TRUE(bd->Desconectar());
    EXPECT_FALSE(bd->EstaConectado());
}

TEST_F(BDAccess, ConexionImposibleDaElMensajeDeApertura)
{
    auto otra = GetClass();
    // An unknown database makes the open fail with the server's code and the layer's opening
    // prefix, and the object stays disconnected.
    const QString mala = ArmarCadenaConexion("orbelia_no_existe_xyz", "orbelia",
                                             BaseDePrueba::Servidor(), BaseDePrueba::Puerto());
    try {
        otra->Conectar(mala);
        FAIL() << "debió fallar";
    } catch (const EBDAccessError &e) {
        EXPECT_TRUE(e.Mensaje().startsWith("Error al abrir una conexión con la Base de Datos. "))
            << e.Mensaje().toStdString();
        EXPECT_EQ(e.Codigo(), 1049u) << "base de datos desconocida";
    }
    EXPECT_FALSE(otra->EstaConectado());
}

TEST_F(BDAccess, LaSesionTieneElModoEstrictoYUtf8mb4)
{
    // The session mode must be exactly kModoSQL. Under it, an over-long value for VARCHAR(60)
    // raises an error instead of being cut, and the row keeps its old name.
    EXPECT_EQ(bd->ConsultarValor("SELECT @@session.sql_mode"), CBDAccess::kModoSQL);
    EXPECT_EQ(bd->ConsultarValor("SELECT @@session.character_set_connection"), "utf8mb4");
    EXPECT_EQ(bd->ConsultarValor("SELECT @@session.character_set_results"), "utf8mb4");
    try {
        bd->Ejecutar("UPDATE personas SET nombre=REPEAT('X', 61) WHERE id=3");
        FAIL() << "un texto demasiado largo no se corta";
    } catch (const EBDAccessError &e) {
        EXPECT_EQ(e.Codigo(), 1406u) << e.Mensaje().toStdString();
    }
    EXPECT_EQ(bd->ConsultarValor("SELECT nombre FROM personas WHERE id=3"), "GOMEZ");
}

TEST_F(BDAccess, UnPuertoConfiguradoEsSiempreTcp)
{
    const QString servidor = BaseDePrueba::Servidor();
    // The test connects as localhost, so it is skipped when the test server runs on another
    // machine.
    if (servidor != "127.0.0.1" && servidor != "localhost")
        GTEST_SKIP() << "el servidor de pruebas no está en esta máquina";
    // "localhost" with the port: the server sees an address and a port, not a socket.
    auto local = GetClass();
    local->Conectar(
        ArmarCadenaConexion(base->Nombre(), "orbelia", "localhost", BaseDePrueba::Puerto()));
    // The connection used TCP: the server reports its own port, and the processlist shows a
    // loopback address with a client port instead of a socket.
    EXPECT_EQ(local->ConsultarValor("SELECT @@port"), BaseDePrueba::Puerto());
    const QString origen = local->ConsultarValor(
        "SELECT host FROM information_schema.processlist WHERE id=CONNECTION_ID()");
    EXPECT_TRUE(origen.startsWith("127.0.0.1:") || origen.startsWith("::1:"))
        << origen.toStdString();
    // A port nobody listens on fails: it is not taken as "the default socket". A port that is not
    // a number is refused before anything is tried.
    for (const QString &puerto : {PuertoSinServidor(), QString("33o6")}) {
        auto otra = GetClass();
        try {
            otra->Conectar(ArmarCadenaConexion(base->Nombre(), "orbelia", "localhost", puerto));
            ADD_FAILURE() << "se conectó con el puerto " << puerto.toStdString();
        } catch (const EBDAccessError &e) {
            EXPECT_EQ(e.Codigo(), 2002u) << e.Mensaje().toStdString();
            EXPECT_TRUE(
                e.Mensaje().startsWith("Error al abrir una conexión con la Base de Datos. "));
            EXPECT_FALSE(e.Mensaje().contains("socket")) << e.Mensaje().toStdString();
        }
        EXPECT_FALSE(otra->EstaConectado());
    }
}

TEST_F(BDAccess, SinFilasNoHayCadenaYElValorEsVacio)
{
    // Consultar answers nullptr when there are no rows, while ConsultarValor gives empty text. An
    // aggregate over no rows still returns one row, so COUNT reads 0.
    EXPECT_EQ(bd->Consultar("SELECT * FROM vacia"), nullptr);
    EXPECT_EQ(bd->ConsultarValor("SELECT id FROM vacia"), "");
    EXPECT_EQ(bd->ConsultarValor("SELECT COUNT(*) FROM vacia"), "0");
}

TEST_F(BDAccess, ConvierteCadaTipoASuTexto)
{
    // Consultar returns the first record of a chain; Siguiente walks the chain and Cantidad counts
    // its records.
    auto r = bd->Consultar("SELECT * FROM personas ORDER BY id");
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->Cantidad(), 3);
    const cRecSet *p1 = r.get();
    const cRecSet *p2 = p1->Siguiente();
    const cRecSet *p3 = p2->Siguiente();
    // Decimal columns keep their scale (5 reads 5.00), but zeros past the second decimal are
    // dropped: 0.6000 with scale 4 reads 0.60, while 0.1234 keeps all four digits. Dates read as
    // dd/MM/yyyy.
    EXPECT_EQ(Valor(p1, "importe"), "5.00");
    EXPECT_EQ(Valor(p3, "importe"), "1234.50");
    EXPECT_EQ(Valor(p2, "importe"), "") << "NULL se lee vacío";
    EXPECT_EQ(Valor(p1, "tasa"), "0.1234") << "una tasa no pierde decimales";
    EXPECT_EQ(Valor(p2, "tasa"), "0.60");
    EXPECT_EQ(Valor(p1, "real_d"), "1.5");
    EXPECT_EQ(Valor(p3, "real_d"), "-2.25");
    EXPECT_EQ(Valor(p1, "nacio"), "01/03/2004");
    EXPECT_EQ(Valor(p2, "nombre"), "ÑANDU, JOSÉ");
    EXPECT_EQ(Valor(p1, "id"), "1");
    // A date-time keeps its time only in the first row.
    EXPECT_EQ(Valor(p1, "ts"), "01/03/2004 10:20:30");
    // Row 2 has a time but loses it, because only the first row keeps the time. ConsultarValor
    // also drops the time for row 1, which has one.
    EXPECT_EQ(Valor(p2, "ts"), "02/03/2004");
    EXPECT_EQ(bd->ConsultarValor("SELECT ts FROM personas WHERE id=1"), "01/03/2004");
}

TEST_F(BDAccess, NumerosSegunSuTipo)
{
    struct Caso
    {
        const char *tipo, *valor, *texto;
    };
    // DECIMAL(10,0) prints no point. DOUBLE prints at most 15 significant digits, so 0.1+0.2 reads
    // 0.3; it switches to exponent form at 16 digits (2e15) and below 0.0001, and negative zero
    // prints as 0. FLOAT keeps six significant digits.
    const Caso casos[] = {
        {"DECIMAL(10,0)", "5", "5"},
        {"DECIMAL(10,0)", "-120", "-120"},
        {"DECIMAL(10,0)", "0", "0"},
        {"DECIMAL(12,2)", "5", "5.00"},
        {"DECIMAL(12,2)", "1234.5", "1234.50"},
        {"DECIMAL(12,2)", "-0.05", "-0.05"},
        {"DECIMAL(10,4)", "0.1234", "0.1234"},
        {"DECIMAL(10,4)", "0.6000", "0.60"},
        {"DECIMAL(10,4)", "2.5010", "2.501"},
        {"DOUBLE", "0.1", "0.1"},
        {"DOUBLE", "0.1e0 + 0.2e0", "0.3"},
        {"DOUBLE", "1e0 / 3", "0.333333333333333"},
        {"DOUBLE", "-2e0 / 3", "-0.666666666666667"},
        {"DOUBLE", "1e20", "1e+20"},
        {"DOUBLE", "2e15", "2e+15"},
        {"DOUBLE", "123456789012345", "123456789012345"},
        {"DOUBLE", "100", "100"},
        {"DOUBLE", "-2.25", "-2.25"},
        {"DOUBLE", "0.0001", "0.0001"},
        {"DOUBLE", "0.00001", "1e-05"},
        {"DOUBLE", "-0e0", "0"},
        {"FLOAT", "0.1", "0.1"},
        {"FLOAT", "1.5", "1.5"},
        {"FLOAT", "3.14159265", "3.14159"},
    };
    bd->Ejecutar("CREATE TEMPORARY TABLE numeros (n INT PRIMARY KEY, d0 DECIMAL(10,0), "
                 "d2 DECIMAL(12,2), d4 DECIMAL(10,4), dbl DOUBLE, flt FLOAT) ENGINE=InnoDB");
    // Maps each tested type to its column in the temporary table; any type not listed goes to the
    // FLOAT column.
    auto columna = [](const QString &tipo) {
        return tipo == "DECIMAL(10,0)"   ? "d0"
               : tipo == "DECIMAL(12,2)" ? "d2"
               : tipo == "DECIMAL(10,4)" ? "d4"
               : tipo == "DOUBLE"        ? "dbl"
                                         : "flt";
    };
    int n = 0;
    // Each value is read both through ConsultarValor and through a record from Consultar, so the
    // two paths must convert alike.
    for (const Caso &c : casos) {
        const QString col = columna(c.tipo);
        bd->Ejecutar(QStringLiteral("INSERT INTO numeros (n, %1) VALUES (%2, %3)")
                         .arg(col)
                         .arg(++n)
                         .arg(c.valor));
        const QString sql = QStringLiteral("SELECT %1 FROM numeros WHERE n=%2").arg(col).arg(n);
        EXPECT_EQ(bd->ConsultarValor(sql), c.texto) << c.tipo << " " << c.valor;
        auto r = bd->Consultar(sql);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(Valor(r.get(), col), c.texto) << c.tipo << " " << c.valor << " (Consultar)";
    }
    // Sums of whole numbers come back as DECIMAL without decimals.
    EXPECT_EQ(bd->ConsultarValor("SELECT SUM(n) FROM numeros WHERE n <= 3"), "6");
    bd->Ejecutar("DROP TEMPORARY TABLE IF EXISTS numeros");
}

TEST_F(BDAccess, FechaHoraSinHoraEnLaPrimeraFilaDaSoloLaFecha)
{
    EXPECT_EQ(Valor(bd->Consultar("SELECT ts FROM personas WHERE id=3").get(), "ts"), "03/03/2004");
}

TEST_F(BDAccess, EtiquetasRepetidasYMayusculas)
{
    // With two columns under one label, the later column is kept. Labels are matched with their
    // case, so a differently cased name throws EHashFindError.
    auto r = bd->Consultar("SELECT nombre, id AS nombre FROM personas WHERE id=1");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Valor(r.get(), "nombre"), "1") << "gana la columna posterior";
    try {
        Valor(r.get(), "Nombre");
        FAIL();
    } catch (const EHashFindError &e) {
        EXPECT_EQ(e.Mensaje(), "Key \"Nombre\" not found");
    }
}

TEST_F(BDAccess, CadenaDeRegistros)
{
    auto uno = bd->Consultar("SELECT id FROM personas WHERE id=2");
    ASSERT_NE(uno, nullptr);
    EXPECT_EQ(uno->Cantidad(), 1);
    EXPECT_EQ(uno->Siguiente(), nullptr);

    auto tres = bd->Consultar("SELECT id FROM personas ORDER BY id");
    // RegistroN counts from 0 and Numero counts from 1, so index 1 is record 2. An index past the
    // end gives the last record.
    const cRecSet *ultimo = RegistroN(tres.get(), 10);
    EXPECT_EQ(ultimo->Numero(), 3);
    EXPECT_EQ(Valor(ultimo, "id"), "3");
    EXPECT_EQ(RegistroN(tres.get(), 1)->Numero(), 2);
}

TEST_F(BDAccess, ValoresConComillasYBarrasVuelvenIntactos)
{
    bd->Ejecutar("CREATE TEMPORARY TABLE textos (id INT PRIMARY KEY, t VARCHAR(100)) "
                 "ENGINE=InnoDB");
    // Quotes, backslashes, a trailing backslash, a newline and a NUL character must all pass
    // through ComillasSQL and come back unchanged.
    const QStringList valores = {"D'ANGELO",      "O'",          "C:\\COBRANZA\\",
                                 "termina en \\", "MUÑOZ, ÑOÑO", "x' OR '1'='1",
                                 "\\'",           "a\nb",        QString(QChar(0)) + "z"};
    for (int i = 0; i < valores.size(); ++i)
        bd->Ejecutar(QStringLiteral("INSERT INTO textos VALUES (%1, %2)")
                         .arg(i)
                         .arg(ComillasSQL(valores[i])));
    for (int i = 0; i < valores.size(); ++i)
        EXPECT_EQ(bd->ConsultarValor(QStringLiteral("SELECT t FROM textos WHERE id=%1").arg(i)),
                  valores[i]);
    // Used as a search value, the injection matches only itself and changes nothing else.
    bd->Ejecutar("UPDATE textos SET t='cambiado' WHERE t=" + ComillasSQL("x' OR '1'='1"));
    EXPECT_EQ(bd->ConsultarValor("SELECT COUNT(*) FROM textos WHERE t='cambiado'"), "1");
    EXPECT_EQ(bd->ConsultarValor("SELECT t FROM textos WHERE id=0"), "D'ANGELO");
    // ValorONulo turns empty text into a bare NULL and quotes any other text, doubling each quote
    // inside it.
    EXPECT_EQ(ValorONulo(""), "NULL");
    EXPECT_EQ(ValorONulo("D'A"), "'D''A'");
    bd->Ejecutar("DROP TEMPORARY TABLE IF EXISTS textos");
}

TEST_F(BDAccess, FallosConSuClaseYSuTexto)
{
    try {
        // Consultar reports failures as EBDAccessErrorConsulta. Ejecutar throws an EBDAccessError
        // that is not of that class but has the same query prefix, and EjecutarDirecto uses its
        // own command prefix.
        bd->Consultar("SELEC mal");
        FAIL();
    } catch (const EBDAccessErrorConsulta &e) {
        EXPECT_TRUE(e.Mensaje().startsWith("Error al realizar la consulta a la Base de Datos. "));
        EXPECT_EQ(e.Codigo(), 1064u);
    }
    try {
        bd->Ejecutar("INSERT INTO personas (id) VALUES (1)");
        FAIL();
    } catch (const EBDAccessErrorConsulta &) {
        FAIL() << "Ejecutar no falla como consulta";
    } catch (const EBDAccessError &e) {
        EXPECT_EQ(e.Codigo(), 1062u);
        EXPECT_TRUE(e.Mensaje().startsWith("Error al realizar la consulta a la Base de Datos. "));
    }
    try {
        bd->EjecutarDirecto("UPDATE no_existe SET x=1");
        FAIL();
    } catch (const EBDAccessError &e) {
        EXPECT_TRUE(e.Mensaje().startsWith("Error al ejecutar un comando en la Base de Datos. "));
        EXPECT_EQ(e.Codigo(), 1146u);
    }
    // A failure in the middle of a streamed result, after rows have arrived.
    try {
        // The scalar subquery yields two rows only at outer row 50000, so the error arrives while
        // rows are being fetched and must carry the prefix for preparing the result.
        bd->Consultar("SELECT (SELECT 1 FROM seq_1_to_2 x WHERE s.seq = 50000) AS v "
                      "FROM seq_1_to_100000 s");
        FAIL();
    } catch (const EBDAccessError &e) {
        EXPECT_TRUE(e.Mensaje().startsWith(
            "Error al preparar el resultado de la consulta a la Base de Datos. "))
            << e.Mensaje().toStdString();
        EXPECT_EQ(e.Codigo(), 1242u);
    }
    EXPECT_EQ(bd->ConsultarValor("SELECT 9"), "9") << "la conexión sigue en uso";
    bd->Desconectar();
    // Once disconnected, each of the three calls throws with this same text. Only Ejecutar's
    // exception is outside the query class.
    const QString sin = "No hay conexión con la Base de Datos";
    try {
        bd->Consultar("SELECT 1");
        FAIL();
    } catch (const EBDAccessErrorConsulta &e) {
        EXPECT_EQ(e.Mensaje(), sin);
        EXPECT_EQ(e.Codigo(), 2006u);
    }
    try {
        bd->ConsultarValor("SELECT 1");
        FAIL();
    } catch (const EBDAccessErrorConsulta &e) {
        EXPECT_EQ(e.Mensaje(), sin);
    }
    try {
        bd->Ejecutar("SELECT 1");
        FAIL();
    } catch (const EBDAccessErrorConsulta &) {
        FAIL() << "Ejecutar sin conexión no es un error de consulta";
    } catch (const EBDAccessError &e) {
        EXPECT_EQ(e.Mensaje(), sin);
        EXPECT_EQ(e.Codigo(), 2006u);
    }
}

TEST_F(BDAccess, TransaccionesConfirmanYAnulan)
{
    // The table is made on demand and emptied, so the counts below start from zero.
    base->EjecutarScript("CREATE TABLE IF NOT EXISTS trx (id INT PRIMARY KEY) ENGINE=InnoDB");
    bd->Ejecutar("DELETE FROM trx");
    EXPECT_FALSE(bd->EnTransaccion());
    bd->IniciarTransaccion();
    bd->Ejecutar("INSERT INTO trx VALUES (1)");
    EXPECT_TRUE(bd->EnTransaccion());
    bd->AnularTransaccion();
    EXPECT_FALSE(bd->EnTransaccion());
    EXPECT_EQ(bd->ConsultarValor("SELECT COUNT(*) FROM trx"), "0");
    bd->IniciarTransaccion();
    bd->Ejecutar("INSERT INTO trx VALUES (2)");
    bd->ConfirmarTransaccion();
    EXPECT_EQ(bd->ConsultarValor("SELECT COUNT(*) FROM trx"), "1");
}

TEST_F(BDAccess, PuntosDeGuardado)
{
    // control is a second session that sees only committed rows, which shows what the savepoints
    // kept.
    auto control = Conexion();
    bd->IniciarTransaccion();
    bd->Ejecutar("INSERT INTO escritas VALUES (1)");
    bd->CrearPuntoGuardado("interno_1");
    bd->Ejecutar("INSERT INTO escritas VALUES (2)");
    bd->VolverAPuntoGuardado("interno_1"); // the inner work goes, the outer stays
    EXPECT_TRUE(bd->EnTransaccion());
    bd->CrearPuntoGuardado("interno_2");
    bd->Ejecutar("INSERT INTO escritas VALUES (3)");
    bd->LiberarPuntoGuardado("interno_2"); // kept, as part of the outer transaction
    EXPECT_EQ(Escritas(*control), "") << "nada a la vista antes de confirmar";
    bd->ConfirmarTransaccion();
    EXPECT_EQ(Escritas(*control), "1,3");

    struct Caso
    {
        bool enTransaccion;
        QString nombre;
        unsigned codigo; // 0: refused by the layer
    };
    // Each case is a failed return to a savepoint. The server refuses a savepoint that was already
    // released, with its own code. The layer refuses, with code 0, a name with a backtick and
    // semicolon, an empty name, and any name when no transaction is open. In every case the
    // transaction state stays as it was.
    for (const Caso &c : {Caso{true, "interno_2", 1305u}, Caso{true, "x`; COMMIT; --", 0u},
                          Caso{true, "", 0u}, Caso{false, "libre", 0u}}) {
        if (c.enTransaccion)
            bd->IniciarTransaccion();
        try {
            bd->VolverAPuntoGuardado(c.nombre);
            ADD_FAILURE() << c.nombre.toStdString();
        } catch (const EBDAccessError &e) {
            EXPECT_EQ(e.Codigo(), c.codigo) << e.Mensaje().toStdString();
            EXPECT_TRUE(e.Mensaje().startsWith(
                "Error al volver a un punto de guardado en la Base de Datos. "))
                << e.Mensaje().toStdString();
        }
        EXPECT_EQ(bd->EnTransaccion(), c.enTransaccion);
        if (c.enTransaccion)
            bd->AnularTransaccion();
    }
}

TEST_F(BDAccess, IniciarDentroDeUnaTransaccionAbiertaSeRechazaSinConfirmarla)
{
    auto control = Conexion();
    // Opened by the layer, or by a statement of its own.
    for (const bool propia : {true, false}) {
        if (propia)
            bd->IniciarTransaccion();
        else
            bd->Ejecutar("START TRANSACTION");
        bd->Ejecutar("INSERT INTO escritas VALUES (1)");
        try {
            // The open transaction must be detected whether or not the layer began it. control
            // still sees nothing afterwards, so the first transaction was not committed.
            bd->IniciarTransaccion();
            ADD_FAILURE() << "START TRANSACTION habría confirmado la transacción abierta";
        } catch (const EBDAccessError &e) {
            EXPECT_EQ(e.Mensaje(), "Error al inciar la transacción con la Base de Datos. Ya hay "
                                   "una transacción abierta en la conexión");
        }
        EXPECT_TRUE(bd->EnTransaccion());
        EXPECT_EQ(Escritas(*control), "") << "la transacción abierta no se confirmó";
        bd->AnularTransaccion();
        EXPECT_FALSE(bd->EnTransaccion());
        EXPECT_EQ(Escritas(*bd), "");
    }
}

TEST_F(BDAccess, EsperaDeBloqueoVencidaTraeSuNumero)
{
    auto otra = Conexion();
    bd->IniciarTransaccion();
    bd->Ejecutar("UPDATE filas SET v=v+1 WHERE id=1");
    // The second session waits at most one second for the row lock that bd holds, so its update
    // fails with the lock-wait code instead of hanging.
    otra->Ejecutar("SET SESSION innodb_lock_wait_timeout=1");
    otra->IniciarTransaccion();
    try {
        otra->Ejecutar("UPDATE filas SET v=v+1 WHERE id=1");
        FAIL();
    } catch (const EBDAccessError &e) {
        EXPECT_EQ(e.Codigo(), 1205u) << e.Mensaje().toStdString();
    }
    otra->AnularTransaccion();
    bd->AnularTransaccion();
}

TEST_F(BDAccess, InterbloqueoTraeSuNumeroYLaOtraTransaccionSigue)
{
    // Two connections take the two rows in opposite order: the server picks one as the victim.
    std::barrier ambas(2);
    std::atomic<int> interbloqueos{0}, confirmadas{0}, otros{0};
    auto trabajo = [&](int primera, int segunda) {
        auto c = Conexion();
        c->Ejecutar("SET SESSION innodb_lock_wait_timeout=20");
        c->IniciarTransaccion();
        c->Ejecutar(QStringLiteral("UPDATE filas SET v=v+1 WHERE id=%1").arg(primera));
        ambas.arrive_and_wait();
        try {
            c->Ejecutar(QStringLiteral("UPDATE filas SET v=v+1 WHERE id=%1").arg(segunda));
            c->ConfirmarTransaccion();
            ++confirmadas;
        } catch (const EBDAccessError &e) {
            ++(e.Codigo() == 1213u ? interbloqueos : otros);
            c->AnularTransaccion();
        }
    };
    const QString antes = bd->ConsultarValor("SELECT SUM(v) FROM filas");
    std::thread a(trabajo, 1, 2), b(trabajo, 2, 1);
    a.join();
    b.join();
    EXPECT_EQ(interbloqueos.load(), 1);
    EXPECT_EQ(confirmadas.load(), 1);
    EXPECT_EQ(otros.load(), 0);
    // The committed transaction raised two rows by one each, so the sum grows by 2.
    EXPECT_EQ(bd->ConsultarValor("SELECT SUM(v) FROM filas").toInt(), antes.toInt() + 2)
        << "solo la transacción confirmada quedó escrita";
}

TEST_F(BDAccess, ConexionPerdidaFueraDeTransaccion)
{
    auto control = Conexion();
    // A read runs again on a connection opened again.
    unsigned long id = bd->IdConexion();
    control->Ejecutar(QStringLiteral("KILL %1").arg(id));
    EXPECT_EQ(bd->ConsultarValor("SELECT 5"), "5");
    EXPECT_NE(bd->IdConexion(), id);
    control->Ejecutar(QStringLiteral("KILL %1").arg(bd->IdConexion()));
    auto r = bd->Consultar("SELECT id FROM filas ORDER BY id");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Cantidad(), 2);

    // A write does not (it may have reached the server): it raises, and the next one works.
    id = bd->IdConexion();
    control->Ejecutar(QStringLiteral("KILL %1").arg(id));
    try {
        bd->Ejecutar("INSERT INTO escritas VALUES (1)");
        FAIL() << "una escritura no se repite";
    } catch (const EBDAccessError &e) {
        EXPECT_TRUE(EsConexionPerdida(e.Codigo())) << e.Codigo();
    }
    // The write was not repeated, so nothing reached the table, and the next write reconnects and
    // succeeds.
    EXPECT_EQ(Escritas(*control), "") << "la escritura no se ejecutó de nuevo";
    bd->Ejecutar("INSERT INTO escritas VALUES (2)");
    EXPECT_EQ(Escritas(*control), "2");
    EXPECT_NE(bd->IdConexion(), id);
}

TEST_F(BDAccess, ConexionPerdidaDentroDeTransaccion)
{
    auto control = Conexion();
    bd->IniciarTransaccion();
    bd->Ejecutar("INSERT INTO escritas VALUES (1)");
    control->Ejecutar(QStringLiteral("KILL %1").arg(bd->IdConexion()));
    // Not even a read is run again: the transaction it belonged to is gone.
    try {
        bd->ConsultarValor("SELECT COUNT(*) FROM escritas");
        FAIL();
    } catch (const EBDAccessError &e) {
        EXPECT_TRUE(EsConexionPerdida(e.Codigo())) << e.Codigo();
    }
    // Losing the connection also clears the layer's transaction state.
    EXPECT_FALSE(bd->EnTransaccion());
    // Nothing is opened again to commit what was lost.
    try {
        bd->ConfirmarTransaccion();
        FAIL() << "confirmó una transacción perdida";
    } catch (const EBDAccessError &e) {
        EXPECT_TRUE(EsConexionPerdida(e.Codigo())) << e.Codigo();
        EXPECT_TRUE(
            e.Mensaje().startsWith("Error al confirmar la transacción con la Base de Datos. "));
    }
    bd->AnularTransaccion(); // what the guard does: nothing left to undo
    EXPECT_EQ(Escritas(*control), "");
    // The next operation, outside a transaction, works; so does a new transaction.
    EXPECT_EQ(Escritas(*bd), "");
    bd->IniciarTransaccion();
    bd->Ejecutar("INSERT INTO escritas VALUES (3)");
    bd->ConfirmarTransaccion();
    EXPECT_EQ(Escritas(*control), "3");
}

TEST_F(BDAccess, HilosQueCompartenLaConexionNoSeMezclan)
{
    std::atomic<int> errores{0};
    // Two threads run 200 queries each on the one shared bd. Each record must carry its own
    // thread's number, so results never cross between the threads.
    auto trabajo = [&](int base) {
        for (int i = 0; i < 200; ++i) {
            const QString v = QString::number(base + i);
            auto r = bd->Consultar("SELECT " + v + " AS n, 'x' AS t");
            if (!r || Valor(r.get(), "n") != v)
                ++errores;
        }
    };
    std::thread a(trabajo, 1000), b(trabajo, 5000);
    a.join();
    b.join();
    EXPECT_EQ(errores.load(), 0);
}

TEST(CadenaConexion, PlantillaYLecturaDeVuelta)
{
    // The string follows a fixed template with the data source, database, server and port, plus
    // the fixed account. LeerCadenaConexion reads each field back from that same text.
    const QString s = ArmarCadenaConexion("orbelia", "MUTUAL", "10.0.0.5", "3307");
    EXPECT_EQ(s, "Provider=MSDASQL.1;Persist Security Info=False;Data Source=MUTUAL;Extended "
                 "Properties=\"DSN=MUTUAL;DATABASE=orbelia;SERVER=10.0.0.5;PORT=3307;UID=orbelia;"
                 "PASS=zintu9;READONLY=0\"");
    const TDatosConexion d = LeerCadenaConexion(s);
    EXPECT_EQ(d.ds, "MUTUAL");
    EXPECT_EQ(d.bd, "orbelia");
    EXPECT_EQ(d.servidor, "10.0.0.5");
    EXPECT_EQ(d.puerto, "3307");
    EXPECT_EQ(d.usuario, "orbelia");
    EXPECT_EQ(d.clave, "zintu9");
    // Settings left out stay empty.
    EXPECT_EQ(LeerCadenaConexion(ArmarCadenaConexion("", "", "", "")).servidor, "");
}

} // namespace
