// The rules of the member form, on the logic unit alone (no widgets), against the private server.
#include "FixtureSocios.h"
#include "members/UEdicionSocio.h"

#include <functional>
#include <ostream>

// The record in failure messages.
void PrintTo(const TCamposSocio &c, std::ostream *os)
{
    // gtest calls PrintTo to print a TCamposSocio in failed comparisons. The fields are joined
    // with '|', with the enum and bools as numbers. An unset idEstado prints as <ninguno>, so it
    // can be told apart from the empty string, which stands for the "OK" state.
    const QStringList v = {c.apellido,
                           c.nombre,
                           c.idTipoDocumento,
                           c.nroDocumento,
                           c.fechaNacimiento,
                           c.sexo,
                           c.domicilio,
                           c.idLocalidad,
                           c.codigoPostal,
                           c.telefonoP,
                           c.celular,
                           c.email,
                           c.idDependencia,
                           c.legajo,
                           c.lugarTrabajo,
                           c.telefonoL,
                           c.cuil,
                           c.idTipoEmpleado,
                           c.sueldoBruto,
                           c.diaCobro,
                           c.idTipoSocio,
                           c.referencia,
                           c.fechaCertificacion,
                           QString::number(int(c.tipoCuentaBanco)),
                           c.cbu1,
                           c.cbu2,
                           QString::number(c.cobraAdelanto),
                           QString::number(c.debitoAutorizado),
                           c.nivel,
                           c.nivelAnterior,
                           c.aprobado,
                           c.fechaIngreso,
                           c.fechaBaja,
                           c.idMotivoAlta,
                           c.idEstado.value_or(QStringLiteral("<ninguno>")),
                           c.codigoCobranza,
                           c.observaciones,
                           QString::number(c.verificarDatos)};
    *os << v.join(QLatin1Char('|')).toStdString();
}

namespace {

using Estado = TEstadoPendiente;

// A fixture that opens TEdicionSocio units over the association of SociosTest, plus helpers that
// change fields the way the form would and read the stored discounts and forms as text.
class EdicionTest : public SociosTest
{
protected:
    // A unit as the form opens it; the lists must read without failures.
    std::unique_ptr<TEdicionSocio> Abrir(TPermisosABMSocios permisos = TPermisosABMSocios::Todos(),
                                         bool consulta = false)
    {
        // Permissions and the consultation mode are set before the lists load, as the form does. A
        // list that fails to load is collected through the callback as "what. message". Any
        // failure is reported as a non-fatal test failure, and the unit is returned anyway.
        auto e = std::make_unique<TEdicionSocio>(*mutual);
        e->AsignarPermisos(permisos);
        e->AsignarModoConsulta(consulta);
        QStringList fallas;
        e->CargarListas([&](const QString &que, const std::exception &ex) {
            fallas << que + ". " + MensajeDe(ex);
        });
        EXPECT_EQ(fallas, QStringList());
        return e;
    }
    static void Cambiar(TEdicionSocio &e, const std::function<void(TCamposSocio &)> &cambio)
    {
        // Copy, change, assign back: the unit only sees the whole record, through AsignarCampos,
        // just as the form passes it after a keystroke.
        TCamposSocio c = e.Campos();
        cambio(c);
        e.AsignarCampos(c);
    }
    // A member typed in full, as the form would pass it for DatosCompletos.
    static TCamposSocio CamposCompletos(const QString &apellido, const QString &nombre)
    {
        // Every field is filled with a value the checks accept. The dates are dd/MM/yyyy text and
        // the amounts use a dot. The CUIL and both CBU blocks pass their checks, and idEstado
        // 001002 is a real state rather than the empty "OK".
        TCamposSocio c;
        c.apellido = apellido;
        c.nombre = nombre;
        c.idTipoDocumento = "001001";
        c.nroDocumento = "12.345.678";
        c.fechaNacimiento = "20/05/1970";
        c.sexo = "F";
        c.domicilio = "Perú 130";
        c.idLocalidad = "00100001";
        c.codigoPostal = "1067";
        c.telefonoP = "4343-0000";
        c.celular = "11-5555-0000";
        c.email = "amunoz@example.com";
        c.idDependencia = "00100001";
        c.legajo = "1042";
        c.lugarTrabajo = "Legislatura";
        c.telefonoL = "4338-3000";
        c.cuil = "20123456786";
        c.idTipoEmpleado = "001001";
        c.sueldoBruto = "3000.00";
        c.diaCobro = "6";
        c.idTipoSocio = "001001";
        c.referencia = "Ñandú 5";
        c.tipoCuentaBanco = TTipoCuentaBanco::CajaAhorro;
        c.cbu1 = "28505909";
        c.cbu2 = "40090418135201";
        c.cobraAdelanto = true;
        c.debitoAutorizado = true;
        c.nivel = "3";
        c.nivelAnterior = "0";
        c.aprobado = "500.00";
        c.fechaIngreso = "01/03/2020";
        c.idMotivoAlta = "001001";
        c.idEstado = "001002";
        c.codigoCobranza = "A1";
        c.observaciones = "Llamar por la tarde";
        return c;
    }
    // Every check the form runs as the fields are left.
    static void VerificarTodo(TEdicionSocio &e)
    {
        // The salary first: it shows the approved amount in force again.
        for (auto verificar : {&TEdicionSocio::VerificarSueldo, &TEdicionSocio::VerificarDocumento,
                               &TEdicionSocio::VerificarCUIL, &TEdicionSocio::VerificarCBU1,
                               &TEdicionSocio::VerificarCBU2, &TEdicionSocio::VerificarAprobado})
            EXPECT_EQ((e.*verificar)(), std::nullopt);
    }
    // A member of employer 00100001 with salary 3000 and other discounts of 90 (concept
    // 001001): with DESC_APORTES 0.83 and a share of 25 % the calculated approved amount is
    // (2490 - 90) x 0.25 = 600.00.
    QString SocioConAprobado600()
    {
        // The member is stored with 90.00 for concept 001001.
        const QString codigo = servicio->AltaSocio(DatosCompletos());
        servicio->AltaDescuentoSocio(codigo, "001001", Currency::DesdeEntero(90));
        return codigo;
    }
    QString Descuentos(const QString &codigo)
    {
        // Returns the member's stored discounts as "concept=amount", sorted by concept and joined
        // with commas, for example "001001=90.00,001002=50.00". With no rows, group_concat gives
        // NULL and ifnull turns it into an empty string.
        return Valor1("select ifnull(group_concat(concat(id_descuento, '=', importe) order by "
                      "id_descuento), '') from descuentos_socio where id_socio='" +
                      codigo + "'");
    }
    QString Formularios(const QString &codigo)
    {
        // Returns the ids of the member's presented forms, sorted and joined with commas, or an
        // empty string when there are none.
        return Valor1("select ifnull(group_concat(id_formulario order by id_formulario), '') "
                      "from formularios_socios where id_socio='" +
                      codigo + "'");
    }
    // The index of the row for a concept in the unit's list, or -1 when no row has it.
    static int Indice(const QList<TDescuentoPendiente> &l, const QString &concepto)
    {
        for (int i = 0; i < l.size(); ++i)
            if (l[i].concepto == concepto)
                return i;
        return -1;
    }
    // The same lookup for a form, searched by its id within one of the two form lists.
    static int Indice(const QList<TFormularioPendiente> &l, const QString &id)
    {
        for (int i = 0; i < l.size(); ++i)
            if (l[i].id == id)
                return i;
        return -1;
    }
};

} // namespace

TEST_F(EdicionTest, CargaElSocioComoLoGuardaConSusDescuentosYFormularios)
{
    // The apostrophe and the Ñ check that the names survive quoting and encoding on the round
    // trip.
    TDatosSocio d = DatosCompletos("D'ANGELO", "MUÑOZ");
    // The account type is stored as "2", which is read back as CuentaCorriente.
    d.tipoCuentaBanco = "2";
    d.cbu1 = "28505909";
    d.cbu2 = "40090418135201";
    const QString codigo = servicio->AltaSocio(d);
    // 1250 cents is 12.50, stored for concept 001002.
    servicio->AltaDescuentoSocio(codigo, "001002", Currency::DesdeCentavos(1250));
    servicio->AltaFormularioSocio(codigo, "001002");

    auto e = Abrir();
    // Cargar returns the problems it met while loading. An empty list means every stored code was
    // found in the lists.
    EXPECT_EQ(e->Cargar(codigo), QStringList());
    EXPECT_EQ(e->Codigo(), codigo);
    EXPECT_EQ(e->Modo(), TModoEdicion::Edicion);
    const TCamposSocio &c = e->Campos();
    EXPECT_EQ(c.apellido, "D'ANGELO");
    EXPECT_EQ(c.nombre, "MUÑOZ");
    EXPECT_EQ(c.fechaNacimiento, "20/05/1970");
    EXPECT_EQ(c.sexo, "M");
    EXPECT_EQ(c.sueldoBruto, "3000.00");
    EXPECT_EQ(c.aprobado, "600.00");
    EXPECT_EQ(e->AprobadoIngresado(), Currency::DesdeEntero(600));
    EXPECT_EQ(c.tipoCuentaBanco, TTipoCuentaBanco::CuentaCorriente);
    EXPECT_EQ(c.idEstado, QString()); // "OK"
    EXPECT_EQ(c.nivel, "3");
    EXPECT_EQ(e->Validez(), (TValidezSocio{true, true, true, true}));
    EXPECT_TRUE(e->Habilitacion().grabar);

    // Every concept has a row: the member's with its amount, the other free.
    ASSERT_EQ(e->Descuentos().size(), 2);
    // The list holds every concept in concept order. 001001 is not the member's, so it has no
    // amount and NoMostrar. 001002 is stored, so it has its amount and Ignorar, meaning the save
    // has nothing to write for it.
    EXPECT_EQ(e->Descuentos()[0],
              (TDescuentoPendiente{"001001", "Obra social", {}, Estado::NoMostrar}));
    EXPECT_EQ(e->Descuentos()[1],
              (TDescuentoPendiente{"001002", "Sindicato", Currency::DesdeCentavos(1250),
                                   Estado::Ignorar}));
    // The total counts only the member's own rows, here 12.50.
    EXPECT_EQ(e->TotalDescuentos(), Currency::DesdeCentavos(1250));
    // Each form is in exactly one of the two lists, and both are in the Ignorar state because
    // nothing changed.
    EXPECT_EQ(e->FormulariosPresentados(),
              (QList<TFormularioPendiente>{{"001002", "Autorización de débito", Estado::Ignorar}}));
    EXPECT_EQ(e->FormulariosNoPresentados(),
              (QList<TFormularioPendiente>{{"001001", "Solicitud de ingreso", Estado::Ignorar}}));

    // Stored codes the lists lack are said and left unchosen: the member cannot be saved as is.
    Ejecutar("update socios set id_localidad = '00199999', id_estado = '009999', id_tipo_socio = "
             "'009998' where id_analitica = '" +
             codigo + "'");
    // The messages come in the order locality, member type, state, which is not the order of the
    // columns in the update.
    EXPECT_EQ(e->Cargar(codigo), QStringList({"No se encontró la localidad 00199999",
                                              "No se encontró el tipo de socio 009998",
                                              "No se encontró el estado 009999"}));
    // An unknown locality is left empty and an unknown state is left unset (nullopt). An unset
    // state is different from the empty string, which means OK.
    EXPECT_TRUE(e->Campos().idLocalidad.isEmpty());
    EXPECT_EQ(e->Campos().idEstado, std::nullopt);
    EXPECT_FALSE(e->Habilitacion().grabar);

    // A code that does not exist gives an empty record with every concept free.
    EXPECT_EQ(e->Cargar("00199999"), QStringList());
    EXPECT_TRUE(e->Codigo().isEmpty());
    EXPECT_TRUE(e->Campos().apellido.isEmpty());
    EXPECT_EQ(e->Campos().sueldoBruto, "0.00");
    EXPECT_EQ(e->Campos().aprobado, "0.00");
    EXPECT_EQ(e->Descuentos().size(), 2);
    EXPECT_EQ(e->TotalDescuentos(), Currency());
    EXPECT_EQ(e->FormulariosNoPresentados().size(), 2);
    EXPECT_TRUE(e->FormulariosPresentados().isEmpty());
}

TEST_F(EdicionTest, UnaFallaAlCargarSeInformaYNoCambiaLoQueSeEdita)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    const QString otro = servicio->AltaSocio(DatosCompletos("GOMEZ", "ANA"));
    auto e = Abrir();
    e->Cargar(codigo);
    const TCamposSocio antes = e->Campos();
    // Once disconnected, the next load fails. The unit must keep the code, the fields and the
    // discount rows of the member it had loaded.
    bd->Desconectar();
    EXPECT_THROW(e->Cargar(otro), Exception);
    EXPECT_EQ(e->Codigo(), codigo);
    EXPECT_EQ(e->Campos(), antes);
    EXPECT_EQ(e->Descuentos().size(), 2);
}

TEST_F(EdicionTest, VerificacionesDeCamposConSusMensajes)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    using Poner = void (*)(TCamposSocio &, const QString &);
    const Poner documento = [](TCamposSocio &c, const QString &t) { c.nroDocumento = t; };
    const Poner cuil = [](TCamposSocio &c, const QString &t) { c.cuil = t; };
    const Poner sueldo = [](TCamposSocio &c, const QString &t) { c.sueldoBruto = t; };
    struct Caso
    {
        Poner poner;
        // A pointer to the check to run. Each check returns nothing when the text is accepted, or
        // the message to show.
        std::optional<QString> (TEdicionSocio::*verificar)();
        QString texto;
        std::optional<QString> mensaje;
        bool grabar;
    };
    // Each case sets one field on the stored member, runs that field's check and compares the
    // message and whether saving is enabled. An empty text gives no message but blocks saving,
    // because the field is required.
    const Caso casos[] = {
        {documento, &TEdicionSocio::VerificarDocumento, "12-345",
         "El número de documento 12-345 es inválido. Sólo se aceptan dígitos numéricos y puntos",
         false},
        {documento, &TEdicionSocio::VerificarDocumento, "12.345", std::nullopt, true},
        {documento, &TEdicionSocio::VerificarDocumento, "", std::nullopt, false}, // required
        {cuil, &TEdicionSocio::VerificarCUIL, "20123456789", "El CUIL 20123456789 es inválido",
         false},
        {cuil, &TEdicionSocio::VerificarCUIL, " 20-12345678-6 ", std::nullopt, true},
        {cuil, &TEdicionSocio::VerificarCUIL, "", std::nullopt, false},
        // The placeholder of an unknown CUIL is not checked.
        {cuil, &TEdicionSocio::VerificarCUIL, "00000000000", std::nullopt, true},
        {sueldo, &TEdicionSocio::VerificarSueldo, "3000,50", std::nullopt, true},
        // Not an amount, or more than its column holds: "Grabar" waits for a valid one.
        {sueldo, &TEdicionSocio::VerificarSueldo, "tres mil", "El importe ingresado es inválido",
         false},
        {sueldo, &TEdicionSocio::VerificarSueldo, "10000000000", "El importe ingresado es inválido",
         false},
        {sueldo, &TEdicionSocio::VerificarSueldo, "9999999999.99", std::nullopt, true},
        {sueldo, &TEdicionSocio::VerificarSueldo, "", std::nullopt, false},
    };
    auto e = Abrir();
    // Each case reloads the stored member, so only one field differs from a valid record.
    for (const Caso &c : casos) {
        e->Cargar(codigo);
        Cambiar(*e, [&](TCamposSocio &campos) { c.poner(campos, c.texto); });
        // The check is called through its member pointer on the unit.
        EXPECT_EQ(((*e).*c.verificar)(), c.mensaje) << c.texto.toStdString();
        EXPECT_EQ(e->Habilitacion().grabar, c.grabar) << c.texto.toStdString();
    }

    // The bank key: both blocks valid, or both empty without an account.
    struct CasoCbu
    {
        TTipoCuentaBanco tipo;
        QString cbu1, cbu2;
        QStringList mensajes;
        bool grabar;
    };
    // With no account, the blocks may be empty, or both may be filled with valid values, but not
    // just one of them. With an account, both are required. A valid block with its last digit
    // changed fails its check.
    const CasoCbu cbus[] = {
        {TTipoCuentaBanco::Ninguna, "", "", {}, true},
        {TTipoCuentaBanco::Ninguna, "28505909", "", {}, false},
        {TTipoCuentaBanco::Ninguna, "28505909", "40090418135201", {}, true},
        {TTipoCuentaBanco::CajaAhorro, "", "", {}, false},
        {TTipoCuentaBanco::CajaAhorro,
         "28505908",
         "40090418135201",
         {"El primer bloque de la CBU es inválido"},
         false},
        {TTipoCuentaBanco::CuentaCorriente,
         "28505909",
         "40090418135202",
         {"El segundo bloque de la CBU es inválido"},
         false},
        {TTipoCuentaBanco::CuentaCorriente, "28505909", "40090418135201", {}, true},
    };
    for (const CasoCbu &c : cbus) {
        e->Cargar(codigo);
        Cambiar(*e, [&](TCamposSocio &campos) {
            campos.tipoCuentaBanco = c.tipo;
            campos.cbu1 = c.cbu1;
            campos.cbu2 = c.cbu2;
        });
        QStringList mensajes;
        // Both checks run in turn, and their messages are collected in order: first block, then
        // second block.
        for (const auto &m : {e->VerificarCBU1(), e->VerificarCBU2()})
            if (m)
                mensajes << *m;
        EXPECT_EQ(mensajes, c.mensajes) << c.cbu1.toStdString() << " " << c.cbu2.toStdString();
        EXPECT_EQ(e->Habilitacion().grabar, c.grabar)
            << int(c.tipo) << " " << c.cbu1.toStdString() << " " << c.cbu2.toStdString();
        // The CBU is required for any account type other than Ninguna.
        EXPECT_EQ(e->Habilitacion().cbuRequerida, c.tipo != TTipoCuentaBanco::Ninguna);
    }

    // A key typed after its check does not count until it is checked.
    e->Cargar(codigo);
    Cambiar(*e, [](TCamposSocio &campos) { campos.nroDocumento = "12-345"; });
    EXPECT_TRUE(e->Habilitacion().grabar);
    e->VerificarDocumento();
    // Only the check marks the document invalid. Afterwards, grabar stays false until the field is
    // checked again and found valid.
    EXPECT_FALSE(e->Habilitacion().grabar);
}

TEST_F(EdicionTest, RequeridosParaGrabar)
{
    struct Caso
    {
        const char *que;
        std::function<void(TCamposSocio &)> cambio;
        bool grabar;
    };
    // Each case starts from a complete, fully checked record and then changes it. A blank-only
    // surname counts as missing. An unset state blocks saving, while the empty "OK" state does
    // not. "//" is an empty date: required for the entry date, allowed for the leaving date. A
    // non-existent day, such as 31/04, is invalid in any date field.
    const Caso casos[] = {
        {"completo", [](TCamposSocio &) {}, true},
        {"apellido en blanco", [](TCamposSocio &c) { c.apellido = "  "; }, false},
        {"sin email", [](TCamposSocio &c) { c.email.clear(); }, false},
        {"sin aprobado escrito", [](TCamposSocio &c) { c.aprobado.clear(); }, false},
        {"sin sexo", [](TCamposSocio &c) { c.sexo.clear(); }, false},
        {"sin localidad", [](TCamposSocio &c) { c.idLocalidad.clear(); }, false},
        {"sin estado elegido", [](TCamposSocio &c) { c.idEstado.reset(); }, false},
        {"estado OK", [](TCamposSocio &c) { c.idEstado = QString(); }, true},
        {"nacimiento a medias", [](TCamposSocio &c) { c.fechaNacimiento = "20/05/"; }, false},
        {"nacimiento inexistente", [](TCamposSocio &c) { c.fechaNacimiento = "31/02/1970"; },
         false},
        {"ingreso vacío", [](TCamposSocio &c) { c.fechaIngreso = "//"; }, false},
        // A date that is not required may be empty, not invalid.
        {"baja vacía", [](TCamposSocio &c) { c.fechaBaja = "//"; }, true},
        {"baja inválida", [](TCamposSocio &c) { c.fechaBaja = "99/99/2024"; }, false},
        {"certificación inválida", [](TCamposSocio &c) { c.fechaCertificacion = "31/04/2024"; },
         false},
        {"sin referencia ni observaciones",
         [](TCamposSocio &c) {
             c.referencia.clear();
             c.observaciones.clear();
         },
         true},
    };
    auto e = Abrir();
    for (const Caso &c : casos) {
        // Cargar with an empty code gives a fresh record, so no case inherits the previous case's
        // fields or checks.
        e->Cargar(QString());
        e->AsignarCampos(CamposCompletos("PEREZ", "ANA"));
        VerificarTodo(*e);
        // What is typed afterwards counts at once, as the form asks on every keystroke.
        Cambiar(*e, c.cambio);
        EXPECT_EQ(e->Habilitacion().grabar, c.grabar) << c.que;
    }
}

TEST_F(EdicionTest, HabilitacionSegunPermisosYModo)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    const QString deBaja = servicio->AltaSocio(DatosCompletos("GOMEZ", "ANA"));
    servicio->ActualizarFechaBaja(deBaja, QDate(2024, 1, 31));
    struct Caso
    {
        // A bitmask of ABM permissions: 511 sets the nine lowest bits, and the single-permission
        // cases shift 1 by one pabms constant.
        unsigned permisos;
        TModoEdicion modo;
        THabilitacionSocio esperada;
    };
    // datos, sueldo, aprobado, nivel, codigoCobranza, cbu, verificarDatos, fechaBaja,
    // observaciones, fechaCertificacion, cbuRequerida, nuevo, cancelar, buscar, grabar
    const Caso casos[] = {
        {511,
         TModoEdicion::Edicion,
         {true, true, true, true, true, true, true, true, true, true, false, true, true, true,
          true}},
        {1u << pabmsSueldo,
         TModoEdicion::Edicion, // option 60
         {true, true, false, false, false, false, false, false, false, false, false, true, true,
          true, true}},
        {1u << pabmsCBUModificacion,
         TModoEdicion::Edicion,
         {true, false, false, false, false, true, false, false, false, false, false, true, true,
          true, true}},
        {0,
         TModoEdicion::Edicion, // option 61
         {true, false, false, false, false, false, false, false, false, false, false, true, true,
          true, true}},
        // A new member's bank key is typed without the permission; the record is empty.
        {0,
         TModoEdicion::Nuevo,
         {true, false, false, false, false, true, false, false, false, false, false, false, true,
          true, false}},
        // A member who has left: only the leaving date, with its permission.
        {511,
         TModoEdicion::Consulta,
         {false, false, false, false, false, false, false, true, false, false, false, false, false,
          false, true}},
        {0,
         TModoEdicion::Consulta,
         {false, false, false, false, false, false, false, false, false, false, false, false, false,
          false, false}},
    };
    for (const Caso &c : casos) {
        // Consultation mode is set when the unit is opened. The Nuevo case starts a new record;
        // the Consulta cases load the member who has left; the rest load the active member. Each
        // row then checks that the unit reports the expected mode.
        auto e = Abrir(c.permisos, c.modo == TModoEdicion::Consulta);
        if (c.modo == TModoEdicion::Nuevo)
            e->Nuevo();
        else
            e->Cargar(c.modo == TModoEdicion::Consulta ? deBaja : codigo);
        EXPECT_EQ(e->Modo(), c.modo);
        const THabilitacionSocio h = e->Habilitacion();
        // The permissions and the mode are printed with any failing flag, so the failing row can
        // be identified.
        const auto ctx = testing::Message() << c.permisos << " " << int(c.modo);
        // Each flag is compared on its own, so a failure names the flag that differs.
        EXPECT_EQ(h.datos, c.esperada.datos) << ctx;
        EXPECT_EQ(h.sueldo, c.esperada.sueldo) << ctx;
        EXPECT_EQ(h.aprobado, c.esperada.aprobado) << ctx;
        EXPECT_EQ(h.nivel, c.esperada.nivel) << ctx;
        EXPECT_EQ(h.codigoCobranza, c.esperada.codigoCobranza) << ctx;
        EXPECT_EQ(h.cbu, c.esperada.cbu) << ctx;
        EXPECT_EQ(h.verificarDatos, c.esperada.verificarDatos) << ctx;
        EXPECT_EQ(h.fechaBaja, c.esperada.fechaBaja) << ctx;
        EXPECT_EQ(h.observaciones, c.esperada.observaciones) << ctx;
        EXPECT_EQ(h.fechaCertificacion, c.esperada.fechaCertificacion) << ctx;
        EXPECT_EQ(h.nuevo, c.esperada.nuevo) << ctx;
        EXPECT_EQ(h.cancelar, c.esperada.cancelar) << ctx;
        EXPECT_EQ(h.buscar, c.esperada.buscar) << ctx;
        EXPECT_EQ(h.grabar, c.esperada.grabar) << ctx;
        EXPECT_EQ(h.cbuRequerida, c.esperada.cbuRequerida) << ctx;
    }
}

TEST_F(EdicionTest, AprobadoCalculado)
{
    struct Caso
    {
        const char *sueldo;
        const char *dependencia;
        int descuentoCentavos; // 0: none
        Currency esperado;
    };
    // The approved amount is (salary x 0.83 - other discounts) x the employer's share (0.25 for
    // 00100001, 0.30 for 00100002), rounded to the cent with halves going up. For example, 1000.03
    // x 0.83 = 830.0249, x 0.25 = 207.506225, which is 207.51. With 100 and 90.00 of discounts, 83
    // - 90 = -7 is not positive, so the result is zero.
    const Caso casos[] = {
        {"3000", "00100001", 0, Currency::DesdeCentavos(62250)}, // 2490 x 0.25
        {"3000", "00100001", 9000, Currency::DesdeEntero(600)},  // (2490 - 90) x 0.25
        {"3000", "00100002", 0, Currency::DesdeEntero(747)},     // 2490 x 0.30
        // 100 x 0.83 - 72.98 = 10.02, x 0.25 = 2.505: half a cent goes up.
        {"100", "00100001", 7298, Currency::DesdeCentavos(251)},
        {"1000.03", "00100001", 0, Currency::DesdeCentavos(20751)}, // 830.0249 x 0.25
        {"100", "00100001", 9000, Currency()},                      // not positive
        {"0.00", "00100001", 0, Currency()},
        {"tres mil", "00100001", 0, Currency()},
        {"3000", "", 0, Currency()}, // no employer, no share
    };
    auto e = Abrir();
    for (const Caso &c : casos) {
        // Each case starts from an empty record, and the discount is added through the unit
        // without being stored.
        e->Cargar(QString());
        Cambiar(*e, [&](TCamposSocio &campos) {
            campos.sueldoBruto = c.sueldo;
            campos.idDependencia = c.dependencia;
        });
        // A discount of 0 cents means the case adds none.
        if (c.descuentoCentavos)
            ASSERT_TRUE(e->AgregarDescuento(Indice(e->Descuentos(), "001001"),
                                            Currency::DesdeCentavos(c.descuentoCentavos)));
        EXPECT_EQ(e->AprobadoCalculado(), c.esperado)
            << c.sueldo << " " << c.dependencia << " " << c.descuentoCentavos;
    }
}

TEST_F(EdicionTest, AprobadoLimitadoAlAumentoPermitidoEnCentavosExactos)
{
    auto e = Abrir();
    e->Cargar(SocioConAprobado600());
    // Calculated: (2490 - 90) x 0.25 = 600.00.
    ASSERT_EQ(e->AprobadoCalculado(), Currency::DesdeEntero(600));
    // The limit is the calculated amount plus the increase allowed to the session's user: 600 x
    // 1.10 = 660.
    EXPECT_EQ(e->LimiteAprobado(), Currency::DesdeEntero(660)); // a plus of 10 %
    struct Caso
    {
        const char *texto;
        std::optional<QString> mensaje;
        const char *queda;      // the text after the check
        const char *enVigencia; // the amount that will be saved
    };
    // Rows run in sequence on the same unit. A rejected text is replaced by the amount in force,
    // which is the last one accepted, so each row's expected values follow from the previous rows.
    // For example, after "660.00" is accepted, "660.001" is rejected and the field shows 660.00
    // again.
    const Caso casos[] = {
        {"660.01", "No está autorizado a aumentar el importe aprobado más allá del 10.00%",
         "600.00", "600.00"},
        {"660.00", std::nullopt, "660.00", "660.00"},
        // The typed value as typed: a tenth of a cent over is over.
        {"660.001", "No está autorizado a aumentar el importe aprobado más allá del 10.00%",
         "660.00", "660.00"},
        {"-1", "El importe debe ser mayor a 0", "660.00", "660.00"},
        {"abc", "El importe ingresado es inválido", "660.00", "660.00"},
        {"0", std::nullopt, "0", "0"},
    };
    for (const Caso &c : casos) {
        Cambiar(*e, [&](TCamposSocio &campos) { campos.aprobado = c.texto; });
        EXPECT_EQ(e->VerificarAprobado(), c.mensaje) << c.texto;
        EXPECT_EQ(e->Campos().aprobado, c.queda) << c.texto;
        // DesdeTexto gives an optional amount, which is dereferenced because every expected text
        // is a valid amount.
        EXPECT_EQ(e->AprobadoIngresado(), *Currency::DesdeTexto(c.enVigencia)) << c.texto;
    }

    // Another salary shows the amount in force again, dropping what was typed and not checked.
    Cambiar(*e, [](TCamposSocio &campos) {
        campos.aprobado = "700";
        campos.sueldoBruto = "4000";
    });
    EXPECT_EQ(e->VerificarSueldo(), std::nullopt);
    // The amount in force is the "0" accepted in the last row, now shown as 0.00.
    EXPECT_EQ(e->Campos().aprobado, "0.00");
    // (3320 - 90) x 0.25 = 807.50, plus 10 % = 888.25.
    EXPECT_EQ(e->LimiteAprobado(), Currency::DesdeCentavos(88825));

    // A user without an allowed increase may give the calculated amount and no cent more.
    sesion.AsignarUsuario("001001", "ADMIN", 1, 0);
    // One cent over the calculated 807.50.
    Cambiar(*e, [](TCamposSocio &campos) { campos.aprobado = "807.51"; });
    EXPECT_EQ(e->VerificarAprobado(),
              "No está autorizado a aumentar el importe aprobado más allá del 0.00%");
    Cambiar(*e, [](TCamposSocio &campos) { campos.aprobado = "807.50"; });
    EXPECT_EQ(e->VerificarAprobado(), std::nullopt);
}

TEST_F(EdicionTest, UnSocioNuevoTomaElNivelInicialDeSuDependencia)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    auto e = Abrir();
    // Starting a new record makes ModoNuevo true, and choosing an employer then fills in its
    // level.
    e->Nuevo();
    ASSERT_TRUE(e->ModoNuevo());
    Cambiar(*e, [](TCamposSocio &c) { c.idDependencia = "00100002"; });
    // Employer 00100002 gives a new member level 2.
    e->ElegirDependencia();
    EXPECT_EQ(e->Campos().nivel, "2");
    // A stored member keeps the level it has.
    e->Cargar(codigo);
    EXPECT_FALSE(e->ModoNuevo());
    Cambiar(*e, [](TCamposSocio &c) { c.idDependencia = "00100002"; });
    e->ElegirDependencia();
    // A stored member keeps its level 3 after choosing the same employer.
    EXPECT_EQ(e->Campos().nivel, "3");
}

TEST_F(EdicionTest, DescuentosPendientesYLoQueGrabanAlGrabar)
{
    const QString codigo = SocioConAprobado600(); // 001001 stored with 90.00
    // The three operations on one discount row. Paso.hecho is the return value expected from the
    // unit for that step.
    enum Accion { Agregar, Quitar, Modificar };
    struct Paso
    {
        Accion accion;
        int centavos;
        bool hecho;
    };
    struct Caso
    {
        const char *que;
        const char *concepto;
        QList<Paso> pasos;
        Estado estado;
        const char *guardado;
    };
    // The state of a row after a sequence of steps. A stored row that is removed becomes Baja;
    // removed and added back, or modified, it becomes Modificacion. A free row that is added
    // becomes Alta, even if it is modified afterwards, and returns to NoMostrar when it is
    // removed. Adding a row twice, removing one twice, removing or modifying a free row, or adding
    // an amount that is not positive returns false and changes nothing.
    const Caso casos[] = {
        {"guardado, quitado", "001001", {{Quitar, 0, true}}, Estado::Baja, ""},
        {"guardado, quitado y vuelto a poner",
         "001001",
         {{Quitar, 0, true}, {Agregar, 5000, true}},
         Estado::Modificacion,
         "001001=50.00"},
        {"guardado, modificado",
         "001001",
         {{Modificar, 7500, true}},
         Estado::Modificacion,
         "001001=75.00"},
        {"guardado, no se agrega dos veces",
         "001001",
         {{Agregar, 5000, false}},
         Estado::Ignorar,
         "001001=90.00"},
        {"guardado, quitado dos veces",
         "001001",
         {{Quitar, 0, true}, {Quitar, 0, false}},
         Estado::Baja,
         ""},
        {"libre, agregado",
         "001002",
         {{Agregar, 5000, true}},
         Estado::Alta,
         "001001=90.00,001002=50.00"},
        {"libre, agregado y quitado",
         "001002",
         {{Agregar, 5000, true}, {Quitar, 0, true}},
         Estado::NoMostrar,
         "001001=90.00"},
        {"libre, agregado y modificado",
         "001002",
         {{Agregar, 5000, true}, {Modificar, 6000, true}},
         Estado::Alta,
         "001001=90.00,001002=60.00"},
        {"libre, no se quita ni se modifica",
         "001002",
         {{Quitar, 0, false}, {Modificar, 100, false}},
         Estado::NoMostrar,
         "001001=90.00"},
        {"libre, importes que no son positivos",
         "001002",
         {{Agregar, 0, false}, {Agregar, -500, false}},
         Estado::NoMostrar,
         "001001=90.00"},
    };
    auto e = Abrir();
    for (const Caso &c : casos) {
        // The previous case's save changed the stored rows, so each case restores just 001001 =
        // 90.00 before loading.
        Ejecutar("delete from descuentos_socio");
        servicio->AltaDescuentoSocio(codigo, "001001", Currency::DesdeEntero(90));
        e->Cargar(codigo);
        const int i = Indice(e->Descuentos(), c.concepto);
        ASSERT_GE(i, 0);
        for (const Paso &p : c.pasos) {
            const Currency importe = Currency::DesdeCentavos(p.centavos);
            // Runs the step's operation on row i: Agregar, Quitar, or otherwise Modificar.
            const bool hecho = p.accion == Agregar  ? e->AgregarDescuento(i, importe)
                               : p.accion == Quitar ? e->QuitarDescuento(i)
                                                    : e->ModificarDescuento(i, importe);
            EXPECT_EQ(hecho, p.hecho) << c.que << " " << int(p.accion);
        }
        EXPECT_EQ(e->Descuentos()[i].estado, c.estado) << c.que;
        // The expected total adds only the rows that DelSocio marks as the member's, whatever
        // their pending state.
        Currency total;
        for (const auto &d : e->Descuentos())
            if (d.DelSocio())
                total += d.importe;
        EXPECT_EQ(e->TotalDescuentos(), total) << c.que;

        ASSERT_TRUE(e->Habilitacion().grabar) << c.que;
        e->Grabar();
        EXPECT_EQ(Descuentos(codigo), c.guardado) << c.que;
        // After the commit the rows are the stored ones: a second save writes nothing new.
        const bool delSocio = e->Descuentos()[i].DelSocio();
        EXPECT_EQ(e->Descuentos()[i].estado, delSocio ? Estado::Ignorar : Estado::NoMostrar)
            << c.que;
        e->Grabar();
        EXPECT_EQ(Descuentos(codigo), c.guardado) << c.que;
    }

    // Amounts are kept in cents; a member who has left takes no changes.
    e->Cargar(codigo);
    const int libre = Indice(e->Descuentos(), "001002");
    // 100050 ten-thousandths is 10.0050, which is rounded to 1001 cents, 10.01.
    ASSERT_TRUE(e->AgregarDescuento(libre, Currency::DesdeDiezmilesimos(100050)));
    EXPECT_EQ(e->Descuentos()[libre].importe, Currency::DesdeCentavos(1001));
    // In consultation mode, removing a discount and presenting a form both return false, even for
    // a row that could otherwise change.
    e->AsignarModoConsulta(true);
    EXPECT_FALSE(e->QuitarDescuento(libre));
    EXPECT_FALSE(e->PresentarFormulario(0));
}

TEST_F(EdicionTest, FormulariosQueSalenYVuelven)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    // A form moves between the two lists: Presentar takes it from the not-presented list, and
    // Retirar takes it from the presented one.
    enum Accion { Presentar, Retirar };
    struct Caso
    {
        const char *que;
        const char *formulario;
        QList<Accion> pasos;
        Estado estado;
        bool presentado;
        const char *guardado;
    };
    // 001001 is stored as presented, 001002 is not.
    const Caso casos[] = {
        {"guardado, retirado", "001001", {Retirar}, Estado::Baja, false, ""},
        {"guardado, retirado y vuelto",
         "001001",
         {Retirar, Presentar},
         Estado::Ignorar,
         true,
         "001001"},
        {"nuevo, presentado", "001002", {Presentar}, Estado::Alta, true, "001001,001002"},
        {"nuevo, presentado y retirado",
         "001002",
         {Presentar, Retirar},
         Estado::Ignorar,
         false,
         "001001"},
    };
    auto e = Abrir();
    for (const Caso &c : casos) {
        // Each case restores just 001001 as presented before loading.
        Ejecutar("delete from formularios_socios");
        servicio->AltaFormularioSocio(codigo, "001001");
        e->Cargar(codigo);
        for (Accion a : c.pasos) {
            if (a == Presentar)
                ASSERT_TRUE(
                    e->PresentarFormulario(Indice(e->FormulariosNoPresentados(), c.formulario)))
                    << c.que;
            else
                ASSERT_TRUE(e->RetirarFormulario(Indice(e->FormulariosPresentados(), c.formulario)))
                    << c.que;
        }
        const auto &lista =
            c.presentado ? e->FormulariosPresentados() : e->FormulariosNoPresentados();
        const int i = Indice(lista, c.formulario);
        ASSERT_GE(i, 0) << c.que;
        EXPECT_EQ(lista[i].estado, c.estado) << c.que;
        // A form that moves goes to the end of the other list.
        EXPECT_EQ(i, lista.size() - 1) << c.que;
        // Moves never duplicate or lose a form: the two lists always hold both forms.
        EXPECT_EQ(e->FormulariosPresentados().size() + e->FormulariosNoPresentados().size(), 2);
        e->Grabar();
        EXPECT_EQ(Formularios(codigo), c.guardado) << c.que;
    }
    // Out-of-range indexes, 5 past the end and -1 before the start, return false.
    EXPECT_FALSE(e->PresentarFormulario(5));
    EXPECT_FALSE(e->RetirarFormulario(-1));
}

TEST_F(EdicionTest, GrabarUnSocioNuevoYVolverALeerloIgual)
{
    auto e = Abrir();
    e->Nuevo();
    // The failure text follows the mode: "dar de alta" for a new record, "modificar" once the
    // record is stored.
    EXPECT_EQ(e->QueNoSePudoGrabar(), "No se pudo dar de alta el registro");
    const TCamposSocio campos = CamposCompletos("D'ANGELO", "MUÑOZ");
    e->AsignarCampos(campos);
    VerificarTodo(*e);
    ASSERT_TRUE(
        e->AgregarDescuento(Indice(e->Descuentos(), "001002"), Currency::DesdeCentavos(4550)));
    ASSERT_TRUE(e->PresentarFormulario(Indice(e->FormulariosNoPresentados(), "001001")));
    Cambiar(*e, [](TCamposSocio &c) { c.aprobado = "500"; });
    ASSERT_EQ(e->VerificarAprobado(), std::nullopt);
    ASSERT_TRUE(e->Habilitacion().grabar);

    // Restarting the sequence at 42 makes the new member's code the predictable 00100042.
    base->EjecutarScript("alter sequence seq_id_socios restart with 42");
    const TGrabacionSocio g = e->Grabar();
    EXPECT_EQ(g.codigo, "00100042");
    EXPECT_EQ(g.aviso,
              "Socio ingresado correctamente. Recuerde que debe dar de alta la Cuota Social");
    EXPECT_EQ(e->Codigo(), "00100042");
    EXPECT_EQ(e->Modo(), TModoEdicion::Edicion);
    EXPECT_EQ(e->QueNoSePudoGrabar(), "No se pudo modificar el registro");
    // concat_ws joins the stored columns. The description and the a-la-orden-de name are both
    // "SURNAME, NAME". tipo_cuenta_banco 1 is CajaAhorro. The last value is 1 because no leaving
    // date was stored.
    EXPECT_EQ(Valor1("select concat_ws('|', descripcion, a_orden_de, sexo, nivel, aprobado, "
                     "sueldobruto, tipo_cuenta_banco, cbu1, cobra_adelanto, debito_autorizado, "
                     "id_estado, codigo_cobranza, fecha_baja is null) from socios where "
                     "id_analitica='00100042'"),
              "D'ANGELO, MUÑOZ|D'ANGELO, MUÑOZ|F|3|500.00|3000.00|1|28505909|1|1|001002|A1|1");
    // The audit table gets an 'a' row with the surname and name as typed.
    EXPECT_EQ(Valor1("select concat(operacion, '|', apellido, '|', nombre) from abm_socios"),
              "a|D'ANGELO|MUÑOZ");
    EXPECT_EQ(Descuentos("00100042"), "001002=45.50");
    EXPECT_EQ(Formularios("00100042"), "001001");

    // Read back, the member is what was typed (the approved amount in its stored form).
    EXPECT_EQ(e->Cargar("00100042"), QStringList());
    TCamposSocio esperado = campos;
    esperado.aprobado = "500.00";
    // Everything reads back as typed, except the approved amount, which comes back in its stored
    // two-decimal form.
    EXPECT_EQ(e->Campos(), esperado);
    EXPECT_EQ(e->Validez(), (TValidezSocio{true, true, true, true}));

    // Edited and saved again: the audit keeps both copies.
    Cambiar(*e, [](TCamposSocio &c) { c.domicilio = "Bolívar 1"; });
    EXPECT_EQ(e->Grabar().aviso, QString());
    EXPECT_EQ(Valor1("select domicilio from socios where id_analitica='00100042'"), "Bolívar 1");
    // The second save updates the same row, adding an 'm' to the audit while the member count
    // stays at one.
    EXPECT_EQ(Valor1("select group_concat(operacion order by id) from abm_socios"), "a,m");
    EXPECT_EQ(Valor1("select count(*) from socios"), "1");
}

TEST_F(EdicionTest, UnaFallaAMitadDeLaGrabacionNoDejaNadaEscritoNiCambiaLaEdicion)
{
    // A new member: its row and audit copy are written before the discount that fails.
    auto e = Abrir();
    e->Nuevo();
    e->AsignarCampos(CamposCompletos("PEREZ", "ANA"));
    VerificarTodo(*e);
    ASSERT_TRUE(e->AgregarDescuento(Indice(e->Descuentos(), "001001"), Currency::DesdeEntero(10)));
    ASSERT_TRUE(e->PresentarFormulario(0));
    base->EjecutarScript("alter sequence seq_id_socios restart with 42");
    // Another workstation wrote the same discount for the code the member is going to get.
    Ejecutar("insert into descuentos_socio values ('00100042', '001001', 1)");
    const auto descuentos = e->Descuentos();
    const auto presentados = e->FormulariosPresentados();
    const TCamposSocio campos = e->Campos();
    // Everything in the save is undone: no member, no audit row and no forms. Only the other
    // workstation's row remains, at 1.00. The unit stays a new record with no code and the same
    // pending rows and fields.
    EXPECT_THROW(e->Grabar(), EMutualClaveDuplicada);
    EXPECT_EQ(Valor1("select count(*) from socios"), "0");
    EXPECT_EQ(Valor1("select count(*) from abm_socios"), "0");
    EXPECT_EQ(Valor1("select count(*) from formularios_socios"), "0");
    EXPECT_EQ(Descuentos("00100042"), "001001=1.00");
    EXPECT_TRUE(e->Codigo().isEmpty());
    EXPECT_TRUE(e->ModoNuevo());
    EXPECT_EQ(e->Descuentos(), descuentos);
    EXPECT_EQ(e->FormulariosPresentados(), presentados);
    EXPECT_EQ(e->Campos(), campos);

    // A stored member: the update and its audit copy go back too.
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    // The audit is cleared, so the count below would see an 'm' row from this save if it were
    // kept.
    Ejecutar("delete from abm_socios");
    e->Cargar(codigo);
    Cambiar(*e, [](TCamposSocio &c) { c.domicilio = "Bolívar 1"; });
    ASSERT_TRUE(e->AgregarDescuento(Indice(e->Descuentos(), "001002"), Currency::DesdeEntero(10)));
    Ejecutar("insert into descuentos_socio values ('" + codigo + "', '001002', 1)");
    const auto pendientes = e->Descuentos();
    // The update and its audit copy are rolled back, and the unit still holds its code and pending
    // discounts, so the same save can be retried.
    EXPECT_THROW(e->Grabar(), EMutualClaveDuplicada);
    EXPECT_EQ(Valor1("select domicilio from socios where id_analitica='" + codigo + "'"),
              "Perú 130");
    EXPECT_EQ(Valor1("select count(*) from abm_socios"), "0");
    EXPECT_EQ(e->Descuentos(), pendientes);
    EXPECT_EQ(e->Codigo(), codigo);

    // Once the other row is gone the same edit saves whole.
    Ejecutar("delete from descuentos_socio where id_socio = '" + codigo + "'");
    e->Grabar();
    EXPECT_EQ(Valor1("select domicilio from socios where id_analitica='" + codigo + "'"),
              "Bolívar 1");
    EXPECT_EQ(Descuentos(codigo), "001002=10.00");
}

TEST_F(EdicionTest, NoGrabaLoQueNoEstaCompletoNiUnaFechaInvalida)
{
    auto e = Abrir();
    e->Nuevo();
    // An empty new record cannot be saved.
    EXPECT_THROW(e->Grabar(), EValida);
    e->AsignarCampos(CamposCompletos("PEREZ", "ANA"));
    VerificarTodo(*e);
    Cambiar(*e, [](TCamposSocio &c) { c.fechaBaja = "99/99/2024"; });
    EXPECT_FALSE(e->Habilitacion().grabar);
    // The only item missing is the invalid leaving date, which the user has to correct.
    EXPECT_EQ(e->Faltantes(), QStringList({"Fecha de baja (inválida)"}));
    try {
        e->Grabar();
        ADD_FAILURE() << "se grabó una fecha inválida";
    } catch (const EValida &ex) {
        // Saving anyway throws EValida with this general message, and nothing is written.
        EXPECT_EQ(ex.Mensaje(), "Los datos del socio están incompletos o son inválidos");
    }
    EXPECT_EQ(Valor1("select count(*) from socios"), "0");
    EXPECT_TRUE(e->ModoNuevo());
}

TEST_F(EdicionTest, GrabarConOtraCbuOOtroDocumentoInvalidaLasAltasDeDebito)
{
    TDatosSocio d = DatosCompletos();
    d.tipoCuentaBanco = "1";
    d.cbu1 = "28505909";
    d.cbu2 = "40090418135201";
    const QString codigo = servicio->AltaSocio(d);
    // Registers one direct-debit enrolment for the member, marked valid (1), replacing any left
    // from the previous case.
    auto registrar = [&] {
        Ejecutar("delete from altas_debitos");
        Ejecutar("insert into altas_debitos (id_tipo_analitica, id_analitica, id_socio, valida) "
                 "values ('BCO', '00100001', '" +
                 codigo + "', 1)");
    };
    struct Caso
    {
        const char *que;
        std::function<void(TCamposSocio &)> cambio;
        const char *valida;
    };
    // A change to the address keeps the enrolment valid. A change to the CBU or to the document
    // number marks it invalid (0) when the member is saved.
    const Caso casos[] = {
        {"sin cambios", [](TCamposSocio &) {}, "1"},
        {"otro domicilio", [](TCamposSocio &c) { c.domicilio = "Bolívar 1"; }, "1"},
        {"otra CBU", [](TCamposSocio &c) { c.cbu2 = "10000000000007"; }, "0"},
        {"otro documento", [](TCamposSocio &c) { c.nroDocumento = "12345679"; }, "0"},
    };
    auto e = Abrir();
    for (const Caso &c : casos) {
        registrar();
        e->Cargar(codigo);
        Cambiar(*e, c.cambio);
        VerificarTodo(*e);
        e->Grabar();
        EXPECT_EQ(Valor1("select valida from altas_debitos"), c.valida) << c.que;
    }
    // The member saved is the new before-image: saving it again keeps the new registration.
    registrar();
    e->Grabar();
    EXPECT_EQ(Valor1("select valida from altas_debitos"), "1");
    EXPECT_EQ(Valor1("select concat(cbu2, '|', tipo_cuenta_banco) from socios"),
              "10000000000007|1");
}

TEST_F(EdicionTest, ModoConsultaSoloGrabaLaFechaDeBaja)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    servicio->ActualizarFechaBaja(codigo, QDate(2024, 1, 31));
    {
        // Without permissions, a member who has left cannot be saved at all.
        auto sinPermiso = Abrir(0, true);
        sinPermiso->Cargar(codigo);
        EXPECT_THROW(sinPermiso->Grabar(), EValida);
    }
    auto e = Abrir(TPermisosABMSocios::Todos(), true);
    e->Cargar(codigo);
    EXPECT_TRUE(e->ModoConsulta());
    EXPECT_EQ(e->Campos().fechaBaja, "31/01/2024");
    EXPECT_EQ(e->QueNoSePudoGrabar(), "No se pudo modificar el registro");
    // Nothing but the leaving date changes, and a new record cannot be started.
    e->Nuevo();
    EXPECT_EQ(e->Codigo(), codigo);
    // The surname change is not written. The leaving date "//" clears the date to NULL, and no 'm'
    // row is added to the audit.
    Cambiar(*e, [](TCamposSocio &c) {
        c.apellido = "OTRO";
        c.fechaBaja = "//";
    });
    const TGrabacionSocio g = e->Grabar();
    EXPECT_EQ(g.codigo, codigo);
    EXPECT_TRUE(g.aviso.isEmpty());
    EXPECT_EQ(Valor1("select concat(apellido, '|', fecha_baja is null) from socios"), "PEREZ|1");
    EXPECT_EQ(Valor1("select count(*) from abm_socios where operacion='m'"), "0");
    EXPECT_TRUE(e->ModoConsulta());

    Cambiar(*e, [](TCamposSocio &c) { c.fechaBaja = "28/02/2025"; });
    e->Grabar();
    EXPECT_EQ(Valor1("select fecha_baja from socios"), "28/02/2025");
}

TEST_F(EdicionTest, UnNivelCertificadoVencidoNoSeMuestraNiSeRegraba)
{
    TDatosSocio d = DatosCompletos();
    // Employer 00100002 with a certification date that expired yesterday.
    d.idDependencia = "00100002";
    d.fechaCertificacion = QDate::currentDate().addDays(-1);
    const QString codigo = servicio->AltaSocio(d);
    auto e = Abrir();
    e->Cargar(codigo);
    // The expired level is shown as 0, with the previous level 3 kept aside. The save stores the
    // same pair without restoring the 3.
    EXPECT_EQ(e->Campos().nivel, "0");
    EXPECT_EQ(e->Campos().nivelAnterior, "3");
    e->Grabar();
    EXPECT_EQ(Valor1("select concat(nivel, '|', nivel_anterior) from socios where id_analitica='" +
                     codigo + "'"),
              "0|3");
}

TEST_F(EdicionTest, CuilDuplicadoEnOtrosSocios)
{
    TDatosSocio otro = DatosCompletos("GOMEZ", "ANA");
    const QString a = servicio->AltaSocio(otro);
    otro.apellido = "RUIZ";
    const QString b = servicio->AltaSocio(otro);
    TDatosSocio propio = DatosCompletos("PEREZ", "JUAN");
    // This member has a CUIL of its own, while a and b share the CUIL of DatosCompletos, which is
    // the same as 20123456786.
    propio.cuil = "33693450239";
    const QString codigo = servicio->AltaSocio(propio);

    auto e = Abrir();
    e->Cargar(codigo);
    // Its own CUIL is nobody else's.
    EXPECT_EQ(e->CUILDuplicados(), nullptr);
    Cambiar(*e, [](TCamposSocio &c) { c.cuil = "20123456786"; });
    ASSERT_EQ(e->VerificarCUIL(), std::nullopt);
    // The other members with the same CUIL, as a chain of rows read through Siguiente.
    auto otros = e->CUILDuplicados();
    ASSERT_TRUE(otros);
    QStringList codigos;
    for (const cRecSet *r = otros.get(); r; r = r->Siguiente())
        codigos << Valor(r, "id_analitica");
    EXPECT_EQ(codigos, QStringList({a, b}));
    // The user does not keep it.
    e->RechazarCUIL();
    EXPECT_TRUE(e->Campos().cuil.isEmpty());
    EXPECT_FALSE(e->Validez().cuil);
    EXPECT_FALSE(e->Habilitacion().grabar);

    // A new member is compared with everybody; an invalid CUIL or the placeholder with nobody.
    e->Nuevo();
    Cambiar(*e, [](TCamposSocio &c) { c.cuil = "20123456786"; });
    // A new record has no code of its own, so both a and b match.
    EXPECT_EQ(e->CUILDuplicados()->Cantidad(), 2);
    for (const char *cuil : {"20123456789", "00000000000", ""}) {
        Cambiar(*e, [&](TCamposSocio &c) { c.cuil = cuil; });
        EXPECT_EQ(e->CUILDuplicados(), nullptr) << cuil;
    }
}

TEST_F(EdicionTest, UnaFechaQueNoExisteSeRechazaAlDejarElCampo)
{
    struct Caso
    {
        const char *texto;
        std::optional<QString> mensaje;
    };
    const Caso casos[] = {
        {"31/02/1990", "La fecha 31/02/1990 es inválida"},
        {"29/02/2023", "La fecha 29/02/2023 es inválida"},
        {"20/05/", "La fecha 20/05/ es inválida"}, // typed by halves
        {"29/02/2024", std::nullopt},
        {"//", std::nullopt}, // nothing typed: missing, if required, not invalid
        {"", std::nullopt},
    };
    using Campo = QString TCamposSocio::*;
    using Verificacion = std::optional<QString> (TEdicionSocio::*)();
    const std::pair<Campo, Verificacion> fechas[] = {
        {&TCamposSocio::fechaNacimiento, &TEdicionSocio::VerificarFechaNacimiento},
        {&TCamposSocio::fechaIngreso, &TEdicionSocio::VerificarFechaIngreso},
        {&TCamposSocio::fechaBaja, &TEdicionSocio::VerificarFechaBaja},
        {&TCamposSocio::fechaCertificacion, &TEdicionSocio::VerificarFechaCertificacion},
    };
    auto e = Abrir();
    // Every case runs against each of the four date fields, each time on a new record.
    for (const auto &[campo, verificar] : fechas)
        for (const Caso &c : casos) {
            e->Nuevo();
            // The field is set through its pointer to data member.
            Cambiar(*e, [&](TCamposSocio &campos) { campos.*campo = c.texto; });
            EXPECT_EQ(((*e).*verificar)(), c.mensaje) << c.texto;
            // The text stays for the user to mend.
            EXPECT_EQ(e->Campos().*campo, c.texto);
        }
}

TEST_F(EdicionTest, FaltantesDiceQuePideGrabar)
{
    auto e = Abrir();
    e->Nuevo();
    // An empty record: every required field, in the order of the tabs (the salary and the
    // entry date come filled in).
    EXPECT_EQ(e->Faltantes(), QStringList({"Apellido",
                                           "Nombre",
                                           "Tipo de documento",
                                           "Número de documento",
                                           "Fecha de Nacimiento",
                                           "Sexo",
                                           "Domicilio",
                                           "Localidad",
                                           "C.P.",
                                           "Teléfono Particular",
                                           "Celular",
                                           "e-mail",
                                           "Dependencia",
                                           "Legajo",
                                           "C.U.I.L.",
                                           "Lugar de Trabajo",
                                           "Teléfono Laboral",
                                           "Tipo de Empleado",
                                           "Dia Cobro Haberes",
                                           "Tipo de Socio",
                                           "Nivel",
                                           "Motivo de alta"}));

    struct Caso
    {
        const char *que;
        std::function<void(TCamposSocio &)> cambio;
        QStringList faltan;
    };
    // Each case starts from a complete, checked record. Blank-only text counts as missing. An
    // unset state is reported as "Estado". Invalid dates carry "(inválida)" and come in tab order.
    // "00/00/0000" is invalid, while "//" is missing. A salary that is not an amount is invalid,
    // and an empty approved amount is missing.
    const Caso casos[] = {
        {"completo", [](TCamposSocio &) {}, {}},
        {"datos en blanco",
         [](TCamposSocio &c) {
             c.apellido = " ";
             c.email.clear();
             c.idEstado.reset();
         },
         {"Apellido", "e-mail", "Estado"}},
        {"fechas",
         [](TCamposSocio &c) {
             c.fechaNacimiento = "31/02/1970";
             c.fechaIngreso = "//";
             c.fechaCertificacion = "00/00/0000";
         },
         {"Fecha de Nacimiento (inválida)", "Fecha de certificación (inválida)",
          "Fecha de ingreso"}},
        {"sueldo y aprobado",
         [](TCamposSocio &c) {
             c.sueldoBruto = "tres mil";
             c.aprobado.clear();
         },
         {"Sueldo Bruto (inválido)", "Aprobado para Prestamos"}},
    };
    for (const Caso &c : casos) {
        e->Nuevo();
        e->AsignarCampos(CamposCompletos("PEREZ", "ANA"));
        VerificarTodo(*e);
        Cambiar(*e, c.cambio);
        EXPECT_EQ(e->Faltantes(), c.faltan) << c.que;
        // Saving is enabled exactly when nothing is missing.
        EXPECT_EQ(e->Habilitacion().grabar, c.faltan.isEmpty()) << c.que;
    }

    // Keys found invalid by their checks.
    e->Nuevo();
    e->AsignarCampos(CamposCompletos("PEREZ", "ANA"));
    VerificarTodo(*e);
    Cambiar(*e, [](TCamposSocio &c) {
        c.nroDocumento = "12-345";
        c.cuil = "20123456789";
        c.cbu1 = "28505908";
    });
    // The keys are marked invalid only after their checks fail. Faltantes then lists them with
    // their "(inválido)" or "(inválida)" suffix.
    for (auto verificar : {&TEdicionSocio::VerificarDocumento, &TEdicionSocio::VerificarCUIL,
                           &TEdicionSocio::VerificarCBU1})
        ASSERT_NE(((*e).*verificar)(), std::nullopt);
    EXPECT_EQ(e->Faltantes(), QStringList({"Número de documento (inválido)", "C.U.I.L. (inválido)",
                                           "C.B.U. (inválida)"}));
    // An account without its bank key.
    Cambiar(*e, [](TCamposSocio &c) {
        c.nroDocumento = "12.345.678";
        c.cuil = "20123456786";
        c.cbu1.clear();
        c.cbu2.clear();
    });
    for (auto verificar : {&TEdicionSocio::VerificarDocumento, &TEdicionSocio::VerificarCUIL,
                           &TEdicionSocio::VerificarCBU1, &TEdicionSocio::VerificarCBU2})
        ASSERT_EQ(((*e).*verificar)(), std::nullopt);
    // With an account type but both CBU blocks empty, the CBU is reported as missing.
    EXPECT_EQ(e->Faltantes(), QStringList({"C.B.U."}));

    // A member who has left: only the leaving date, when it may be saved at all.
    const QString deBaja = servicio->AltaSocio(DatosCompletos());
    servicio->ActualizarFechaBaja(deBaja, QDate(2024, 1, 31));
    // With no permissions, nothing can be saved, so nothing is listed. With 511, only the invalid
    // leaving date counts, and the cleared surname is ignored. Saving stays disabled in both
    // cases.
    for (unsigned permisos : {0u, 511u}) {
        auto consulta = Abrir(permisos, true);
        consulta->Cargar(deBaja);
        Cambiar(*consulta, [](TCamposSocio &c) {
            c.apellido.clear();
            c.fechaBaja = "30/02/2024";
        });
        EXPECT_EQ(consulta->Faltantes(),
                  permisos ? QStringList({"Fecha de baja (inválida)"}) : QStringList())
            << permisos;
        EXPECT_FALSE(consulta->Habilitacion().grabar);
    }
}

TEST_F(EdicionTest, AlCambiarElCalculadoElAprobadoBajaAlLimiteYLoAvisa)
{
    // Calculated 600.00 and approved 660.00, the limit with an increase of 10 %.
    const QString codigo = SocioConAprobado600();
    servicio->ActualizarAprobado(codigo, Currency::DesdeEntero(660));
    auto porConcepto = [](TEdicionSocio &e, const char *concepto) {
        return Indice(e.Descuentos(), concepto);
    };
    // Returns a step that sets the salary text and runs VerificarSueldo, returning its message, so
    // each case can assert whether the text was accepted.
    auto sueldo = [](const char *texto) {
        return [texto](TEdicionSocio &e) {
            Cambiar(e, [&](TCamposSocio &c) { c.sueldoBruto = texto; });
            return e.VerificarSueldo();
        };
    };
    struct Caso
    {
        const char *que;
        std::function<void(TEdicionSocio &)> cambio;
        const char *aprobado;
    };
    // Each case lowers the approved amount to the new limit only when that limit is under 660.00.
    // A higher salary gives (3320 - 90) x 0.25 = 807.50, a limit of 888.25. Without the discount
    // it is 622.50, a limit of 684.75. A salary of 0 gives 0.00. A salary that is not an amount
    // leaves nothing calculated.
    const Caso casos[] = {
        // (2490 - 140) x 0.25 = 587.50, plus 10 % = 646.25.
        {"otro descuento",
         [&](TEdicionSocio &e) {
             ASSERT_TRUE(e.AgregarDescuento(porConcepto(e, "001002"), Currency::DesdeEntero(50)));
         },
         "646.25"},
        // (2490 - 200) x 0.25 = 572.50: 629.75.
        {"un descuento mayor",
         [&](TEdicionSocio &e) {
             ASSERT_TRUE(
                 e.ModificarDescuento(porConcepto(e, "001001"), Currency::DesdeEntero(200)));
         },
         "629.75"},
        // (1660 - 90) x 0.25 = 392.50: 431.75.
        {"un sueldo menor", [&](TEdicionSocio &e) { ASSERT_EQ(sueldo("2000")(e), std::nullopt); },
         "431.75"},
        {"sueldo cero", [&](TEdicionSocio &e) { ASSERT_EQ(sueldo("0")(e), std::nullopt); }, "0.00"},
        // Under the new limit, or no calculated amount: it stays.
        {"un sueldo mayor", [&](TEdicionSocio &e) { ASSERT_EQ(sueldo("4000")(e), std::nullopt); },
         "660.00"},
        {"sin el descuento",
         [&](TEdicionSocio &e) { ASSERT_TRUE(e.QuitarDescuento(porConcepto(e, "001001"))); },
         "660.00"},
        {"un sueldo que no es importe",
         [&](TEdicionSocio &e) { ASSERT_NE(sueldo("dos mil")(e), std::nullopt); }, "660.00"},
        // (2490 - 90) x 0.30 = 720.00: 792.00.
        {"otra dependencia",
         [](TEdicionSocio &e) {
             Cambiar(e, [](TCamposSocio &c) { c.idDependencia = "00100002"; });
             e.ElegirDependencia();
         },
         "660.00"},
    };
    auto e = Abrir();
    for (const Caso &c : casos) {
        // Each case starts from the stored member and an empty notice.
        e->Cargar(codigo);
        EXPECT_EQ(e->TomarAviso(), std::nullopt);
        c.cambio(*e);
        EXPECT_EQ(e->AprobadoIngresado(), *Currency::DesdeTexto(c.aprobado)) << c.que;
        EXPECT_EQ(e->Campos().aprobado, c.aprobado) << c.que;
        const auto aviso = e->TomarAviso();
        // A notice comes only when the amount was lowered, that is, when it is no longer 660.00.
        if (QLatin1String(c.aprobado) == QLatin1String("660.00"))
            EXPECT_EQ(aviso, std::nullopt) << c.que;
        else
            EXPECT_EQ(aviso, QStringLiteral("El importe aprobado se redujo a %1, el máximo "
                                            "autorizado")
                                 .arg(c.aprobado))
                << c.que;
        // Given once.
        EXPECT_EQ(e->TomarAviso(), std::nullopt) << c.que;
    }

    // The calculated amount changed and nothing checked it before the save: the save lowers
    // the amount itself, and says so.
    e->Cargar(codigo);
    Cambiar(*e, [](TCamposSocio &c) { c.sueldoBruto = "2000"; });
    // No check ran after the salary change, so it is the save that recalculates and stores 431.75
    // and leaves the notice.
    e->Grabar();
    EXPECT_EQ(Valor1("select concat(sueldobruto, '|', aprobado) from socios where "
                     "id_analitica='" +
                     codigo + "'"),
              "2000.00|431.75");
    EXPECT_EQ(e->TomarAviso(),
              QStringLiteral("El importe aprobado se redujo a 431.75, el máximo autorizado"));

    // An amount above the limit that nothing changed is the member's as stored: it stays.
    servicio->ActualizarAprobado(codigo, Currency::DesdeEntero(1000));
    e->Cargar(codigo);
    Cambiar(*e, [](TCamposSocio &c) { c.domicilio = "Bolívar 1"; });
    EXPECT_EQ(e->VerificarSueldo(), std::nullopt);
    e->Grabar();
    EXPECT_EQ(Valor1("select aprobado from socios where id_analitica='" + codigo + "'"), "1000.00");
    EXPECT_EQ(e->TomarAviso(), std::nullopt);
}

TEST_F(EdicionTest, HayCambiosSoloCuandoLoMostradoNoEsLoCargado)
{
    const QString codigo = SocioConAprobado600();
    // The stored notes end lines with CR LF. The widgets give back LF only, and this must not
    // count as a change.
    Ejecutar("update socios set observaciones = 'Primera línea\r\nsegunda' where id_analitica = '" +
             codigo + "'");
    struct Caso
    {
        const char *que;
        std::function<void(TEdicionSocio &)> cambio;
        bool cambia;
    };
    // Text as the screen returns it, such as "3000" for 3000.00, "//" or "  /  /    " for an empty
    // date and LF line ends, is the same member. Any real change to a field, a flag, the state, an
    // accepted approved amount, a discount or a form counts. A discount added and then removed
    // returns to its loaded state.
    const Caso casos[] = {
        {"nada", [](TEdicionSocio &) {}, false},
        // What the widgets give back for the same member.
        {"como lo muestra la pantalla",
         [](TEdicionSocio &e) {
             Cambiar(e, [](TCamposSocio &c) {
                 c.fechaBaja = "//";
                 c.fechaCertificacion = "  /  /    ";
                 c.sueldoBruto = "3000";
                 c.observaciones = "Primera línea\nsegunda";
             });
         },
         false},
        {"un campo",
         [](TEdicionSocio &e) { Cambiar(e, [](TCamposSocio &c) { c.domicilio += " "; }); }, true},
        {"una marca",
         [](TEdicionSocio &e) { Cambiar(e, [](TCamposSocio &c) { c.cobraAdelanto = true; }); },
         true},
        {"el estado",
         [](TEdicionSocio &e) { Cambiar(e, [](TCamposSocio &c) { c.idEstado = "001002"; }); },
         true},
        {"el aprobado",
         [](TEdicionSocio &e) {
             Cambiar(e, [](TCamposSocio &c) { c.aprobado = "610"; });
             ASSERT_EQ(e.VerificarAprobado(), std::nullopt);
         },
         true},
        {"un descuento",
         [](TEdicionSocio &e) {
             ASSERT_TRUE(
                 e.AgregarDescuento(Indice(e.Descuentos(), "001002"), Currency::DesdeEntero(5)));
         },
         true},
        {"un descuento agregado y quitado",
         [](TEdicionSocio &e) {
             const int i = Indice(e.Descuentos(), "001002");
             ASSERT_TRUE(e.AgregarDescuento(i, Currency::DesdeEntero(5)));
             ASSERT_TRUE(e.QuitarDescuento(i));
         },
         false},
        {"un formulario", [](TEdicionSocio &e) { ASSERT_TRUE(e.PresentarFormulario(0)); }, true},
    };
    auto e = Abrir();
    for (const Caso &c : casos) {
        e->Cargar(codigo);
        c.cambio(*e);
        EXPECT_EQ(e->HayCambios(), c.cambia) << c.que;
    }

    // A save makes what is shown the stored member; a new record starts unchanged.
    e->Cargar(codigo);
    Cambiar(*e, [](TCamposSocio &c) { c.domicilio = "Bolívar 1"; });
    ASSERT_TRUE(e->HayCambios());
    e->Grabar();
    // After a save, what is shown becomes the loaded member, so there are no changes left.
    EXPECT_FALSE(e->HayCambios());
    e->Nuevo();
    // A new record counts as changed only once something is typed in it.
    EXPECT_FALSE(e->HayCambios());
    Cambiar(*e, [](TCamposSocio &c) { c.apellido = "G"; });
    EXPECT_TRUE(e->HayCambios());
}

TEST_F(EdicionTest, ElTextoLibreSeGuardaComoSeEscribio)
{
    auto e = Abrir();
    e->Nuevo();
    TCamposSocio c = CamposCompletos("PEREZ", "ANA");
    // Leading and trailing spaces, and notes that are only a line break, must be stored unchanged,
    // with no trimming.
    c.domicilio = "  Perú 130, 2º B ";
    c.lugarTrabajo = "Legislatura ";
    c.telefonoP = " 4343-0000 int. 12 ";
    c.referencia = " Ñandú 5";
    c.codigoCobranza = " A";
    c.observaciones = "\n";
    e->AsignarCampos(c);
    VerificarTodo(*e);
    const QString codigo = e->Grabar().codigo;
    // The brackets make the surrounding spaces visible, and hex shows the stored notes byte by
    // byte: 0A is the single line break.
    EXPECT_EQ(
        Valor1("select concat_ws('|', concat('[', domicilio, ']'), concat('[', lugar_trabajo, "
               "']'), concat('[', telefono_p, ']'), concat('[', referencia, ']'), "
               "concat('[', codigo_cobranza, ']'), hex(observaciones)) from socios where "
               "id_analitica='" +
               codigo + "'"),
        "[  Perú 130, 2º B ]|[Legislatura ]|[ 4343-0000 int. 12 ]|[ Ñandú 5]|[ A]|0A");
    // Read back and saved again, nothing is lost.
    e->Cargar(codigo);
    EXPECT_EQ(e->Campos().observaciones, "\n");
    EXPECT_EQ(e->Campos().referencia, " Ñandú 5");
    e->Grabar();
    EXPECT_EQ(Valor1("select hex(observaciones) from socios where id_analitica='" + codigo + "'"),
              "0A");
}

TEST_F(EdicionTest, DosPuestosEditanElMismoSocioYElSegundoEsRechazado)
{
    const QString codigo = SocioConAprobado600();
    std::shared_ptr<CBDAccess> conexion2;
    // OtroPuesto gives an association over a second connection, stored in conexion2, which acts as
    // another workstation.
    auto otroPuesto = OtroPuesto(conexion2);
    auto primero = Abrir();
    TEdicionSocio segundo(*otroPuesto);
    segundo.AsignarPermisos(TPermisosABMSocios::Todos());
    segundo.CargarListas(nullptr);
    primero->Cargar(codigo);
    segundo.Cargar(codigo);

    Cambiar(*primero, [](TCamposSocio &c) { c.domicilio = "Bolívar 1"; });
    Cambiar(segundo, [](TCamposSocio &c) { c.telefonoP = "4000-1111"; });
    ASSERT_TRUE(segundo.AgregarDescuento(Indice(segundo.Descuentos(), "001002"),
                                         Currency::DesdeEntero(10)));
    ASSERT_TRUE(segundo.PresentarFormulario(0));
    // The first save changes the row. The second unit still holds the row as it loaded it earlier,
    // and that no longer matches.
    primero->Grabar();
    const TCamposSocio editado = segundo.Campos();
    try {
        segundo.Grabar();
        ADD_FAILURE() << "el segundo puesto pisó lo que grabó el primero";
    } catch (const ESocioModificado &ex) {
        EXPECT_EQ(ex.Mensaje(), "El socio fue modificado por otro usuario mientras lo editaba. "
                                "Vuelva a cargarlo.");
    }
    // Nothing of the second save is written: the member, its discounts, forms and audit.
    EXPECT_EQ(Valor1("select concat(domicilio, '|', telefono_p) from socios"),
              "Bolívar 1|4343-0000");
    EXPECT_EQ(Descuentos(codigo), "001001=90.00");
    EXPECT_EQ(Formularios(codigo), "");
    // The audit holds only the 'a' from AltaSocio and the first workstation's 'm'.
    EXPECT_EQ(Valor1("select group_concat(operacion order by id) from abm_socios"), "a,m");
    // The second keeps what it typed, and saves once it has loaded the member again.
    EXPECT_EQ(segundo.Campos(), editado);
    segundo.Cargar(codigo);
    EXPECT_EQ(segundo.Campos().domicilio, "Bolívar 1");
    Cambiar(segundo, [](TCamposSocio &c) { c.telefonoP = "4000-1111"; });
    segundo.Grabar();
    EXPECT_EQ(Valor1("select concat(domicilio, '|', telefono_p) from socios"),
              "Bolívar 1|4000-1111");

    // The first saved before the second: its own save is what it loaded no longer.
    Cambiar(*primero, [](TCamposSocio &c) { c.celular = "11-0000-0000"; });
    // The second workstation's save changed the row after the first one loaded it, so the first is
    // now rejected in turn.
    EXPECT_THROW(primero->Grabar(), ESocioModificado);

    // Any change counts, even one the collation does not tell apart, and a column changed by
    // another operation (the salary of a payroll); saving what the row holds is no conflict.
    struct Caso
    {
        const char *que;
        const char *otro;
        bool rechazado;
    };
    // Any change to a column the form writes is a conflict, even one the collation compares as
    // equal (case, a trailing blank, NULL against empty) or one made by another operation, such as
    // the salary. A change to a column the form never writes, such as nivel_antes_cierre, is not.
    const Caso casos[] = {
        {"nada", "", false},
        {"mayúsculas", "update socios set apellido = 'Perez'", true},
        {"un blanco al final", "update socios set domicilio = 'Bolívar 1 '", true},
        {"de nulo a vacío", "update socios set referencia = ''", true},
        {"el sueldo", "update socios set sueldobruto = 3100", true},
        {"una columna que el formulario no escribe", "update socios set nivel_antes_cierre = 4",
         false},
    };
    for (const Caso &c : casos) {
        // Each case loads again first, so the row the unit compares against is the current one,
        // and only the case's own update can differ.
        primero->Cargar(codigo);
        if (*c.otro)
            Ejecutar(QString::fromUtf8(c.otro) + " where id_analitica = '" + codigo + "'");
        // Saving what the row already holds, as in "nada", must not throw.
        if (c.rechazado)
            EXPECT_THROW(primero->Grabar(), ESocioModificado) << c.que;
        else
            EXPECT_NO_THROW(primero->Grabar()) << c.que;
    }
}

TEST_F(EdicionTest, DosPuestosCambianLaFechaDeBajaYElSegundoEsRechazado)
{
    const QString codigo = servicio->AltaSocio(DatosCompletos());
    servicio->ActualizarFechaBaja(codigo, QDate(2024, 1, 31));
    std::shared_ptr<CBDAccess> conexion2;
    auto otroPuesto = OtroPuesto(conexion2);
    auto primero = Abrir(TPermisosABMSocios::Todos(), true);
    TEdicionSocio segundo(*otroPuesto);
    segundo.AsignarPermisos(TPermisosABMSocios::Todos());
    segundo.AsignarModoConsulta(true);
    segundo.CargarListas(nullptr);
    primero->Cargar(codigo);
    segundo.Cargar(codigo);
    Cambiar(*primero, [](TCamposSocio &c) { c.fechaBaja = "28/02/2024"; });
    // The same conflict rule holds in consultation mode, where only the leaving date is written.
    Cambiar(segundo, [](TCamposSocio &c) { c.fechaBaja = "//"; });
    primero->Grabar();
    EXPECT_THROW(segundo.Grabar(), ESocioModificado);
    // The stored date is the first workstation's. The second one's clearing was rejected.
    EXPECT_EQ(Valor1("select fecha_baja from socios"), "28/02/2024");
}
