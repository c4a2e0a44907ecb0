/*
 * Prepares the member tests. Once per suite it builds the database and inserts one locality, two
 * employers with their approval percentage, initial level and certification flag, two discount
 * concepts and two forms. Before each test it sets the session's user and employer, creates the
 * member service on the shared mutual and empties every member table. DatosCompletos returns a
 * fully filled member of employer 00100001 that the service accepts.
 */
#include "FixtureSocios.h"

void SociosTest::SetUpTestSuite()
{
    // The script below runs on the base that CrearBase prepares, so this call must come first.
    CrearBase();
    base->EjecutarScript(QStringLiteral(R"sql(
INSERT INTO localidades (id_localidad, descripcion, id_provincia) VALUES
('00100001', 'Ciudad Autónoma de Buenos Aires', '001001');
INSERT INTO dependen (id_analitica, descripcion, porcent_aprob, nivel_inicial_socios,
                      utiliza_certificaciones) VALUES
('00100001', 'Legislatura de la Ciudad', 0.2500, 3, 0),
('00100002', 'Gobierno de la Ciudad', 0.3000, 2, 1);
INSERT INTO conceptos_descuento (id_descuento, descripcion) VALUES
('001001', 'Obra social'), ('001002', 'Sindicato');
INSERT INTO formularios (id_formulario, descripcion) VALUES
('001001', 'Solicitud de ingreso'), ('001002', 'Autorización de débito');
)sql"));
}

void SociosTest::SetUp()
{
    // The base SetUp runs before anything here, because the lines that follow use sesion, mutual
    // and bd.
    ServicioTest::SetUp();
    // A user allowed to raise the approved amount by 10 %, of one employer.
    sesion.AsignarUsuario("001001", "ADMIN", 1, 0.10);
    // The session's employers are given by description. Employer 00100001 of DatosCompletos is
    // this one, so its members count as the user's own, while members of 00100002 do not.
    sesion.AsignarDependencias({QStringLiteral("Legislatura de la Ciudad")});
    // Each test gets a new service over the shared mutual.
    servicio = std::make_unique<TServicioSocios>(*mutual);
    // Each test starts from an empty register.
    for (const char *t : {"socios", "abm_socios", "descuentos_socio", "formularios_socios",
                          "cambios_sueldos", "altas_debitos", "planes_socio"})
        bd->Ejecutar(QStringLiteral("delete from ") + QLatin1String(t));
}

// Every field holds a value the service accepts. For example, CUIL 20123456786 passes where
// 20123456789 is rejected, and a salary of 3000 with an approved amount of 600 matches the 25 %
// employer once a discount of 90 is added.
TDatosSocio SociosTest::DatosCompletos(const QString &apellido, const QString &nombre)
{
    TDatosSocio d;
    d.apellido = apellido;
    d.nombre = nombre;
    d.idTipoDocumento = QStringLiteral("001001");
    d.nroDocumento = QStringLiteral("12345678");
    d.fechaNacimiento = QDate(1970, 5, 20);
    d.sexo = QStringLiteral("M");
    d.domicilio = QStringLiteral("Perú 130");
    d.idLocalidad = QStringLiteral("00100001");
    d.codigoPostal = QStringLiteral("1067");
    d.telefonoP = QStringLiteral("4343-0000");
    d.idDependencia = QStringLiteral("00100001");
    d.legajo = QStringLiteral("A-1042");
    d.telefonoL = QStringLiteral("4338-3000");
    d.idTipoEmpleado = QStringLiteral("001001");
    d.cuil = QStringLiteral("20123456786");
    d.sueldoBruto = Currency::DesdeEntero(3000);
    d.diaCobro = QStringLiteral(" 6");
    d.tipoCuentaBanco = QStringLiteral("0");
    d.nivel = 3;
    d.nivelAnterior = QStringLiteral("0");
    d.aprobado = Currency::DesdeEntero(600);
    d.lugarTrabajo = QStringLiteral("Legislatura");
    d.idTipoSocio = QStringLiteral("001001");
    d.fechaIngreso = QDate(2020, 3, 1);
    d.idMotivoAlta = QStringLiteral("001001");
    d.celular = QStringLiteral("11-5555-0000");
    d.email = QStringLiteral("jperez@example.com");
    return d;
}
