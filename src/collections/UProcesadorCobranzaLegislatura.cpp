/*
 * Writes the Legislature's payroll order and turns its printed deduction listing into records. The
 * order writes one line per member from CampoLegajo, the dependency code and CampoImporte. No news
 * files are written: the news are marked sent and each plan's code is announced for printing. For
 * the answer, UnirArchivosRecepcion runs a small state machine over the pages of each listing. It
 * keeps only the detail lines, rewrites them as code, file number, surname and amount into a
 * joined file, and records each line's origin. LeerRegistro reads that joined file back, splitting
 * each line into its four words, and matches members by file number and surname.
 */
#include "collections/UProcesadorCobranzaLegislatura.h"

#include "core/uFunciones.h"

namespace {

using ELegislatura = EProcesadorCobranzaLegislatura;

// These are the characters of the file number written in the order, and the digits the listing can
// show.
constexpr int kDigitosArchivo = 5;
constexpr int kDigitosListado = 7;

bool EsTotal(const QString &l)
{
    // Callers pass upper-cased lines, so only the upper-case markers need matching.
    return l.contains(QLatin1String("TOTALES DEL")) || l.contains(QLatin1String("TOTALES GEN"));
}

bool EsRaya(const QString &l)
{
    // A rule is a non-blank line of dashes, equals signs and spaces only, such as "---- ====". A
    // blank line is not a rule.
    const QString t = l.trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c != QLatin1Char('-') && c != QLatin1Char('=') && c != QLatin1Char(' '))
            return false;
    return true;
}

} // namespace

TProcesadorCobranzaLegislatura::TProcesadorCobranzaLegislatura()
{
    NombreDependencia = QStringLiteral("Legislatura");
}

TProcesadorCobranzaLegislatura::~TProcesadorCobranzaLegislatura() = default;

void TProcesadorCobranzaLegislatura::LanzarError(const QString &mensaje)
{
    throw ELegislatura(mensaje);
}

QString TProcesadorCobranzaLegislatura::NombreArchivoConcepto(const QString &codigo)
{
    // Each plan's file name is its code plus ".txt", so code "345" gives "345.txt".
    return codigo + QStringLiteral(".txt");
}

// ---- the order ----

QString TProcesadorCobranzaLegislatura::CampoLegajo(const QString &idSocio, const QString &legajo)
{
    const QString l = legajo.trimmed();
    if (l.isEmpty())
        LanzarError(QStringLiteral("El socio %1 no tiene legajo").arg(idSocio));
    const auto numero = LeerDigitos(l);
    if (!numero)
        LanzarError(
            QStringLiteral("El legajo \"%1\" del socio %2 no es un número").arg(l, idSocio));
    // Up to seven digits by value are accepted, even though only five characters are written.
    if (QString::number(*numero).size() > kDigitosListado)
        LanzarError(QStringLiteral("El legajo %1 del socio %2 tiene más de %3 dígitos: la "
                                   "Legislatura no lo podría devolver")
                        .arg(l, idSocio, QString::number(kDigitosListado)));
    // A longer text keeps its last five characters as typed, so "0012345" gives "12345". A shorter
    // one is widened to five by CampoNumerico, whose result is used unchecked because at most five
    // digit characters cannot exceed five digits.
    if (l.size() > kDigitosArchivo)
        return l.right(kDigitosArchivo);
    return *CampoNumerico(*numero, kDigitosArchivo);
}

QString TProcesadorCobranzaLegislatura::CampoImporte(const QString &idSocio, Currency importe)
{
    if (importe.Signo() < 0)
        LanzarError(QStringLiteral("El importe del socio %1 es negativo").arg(idSocio));
    const QString t = importe.Texto(2);
    // The text is right-justified with zeros to 19 characters: 1500.5 gives "1500.50" with twelve
    // zeros in front.
    if (t.size() > 19)
        LanzarError(QStringLiteral("El importe %1 del socio %2 no cabe en el archivo de la "
                                   "Legislatura")
                        .arg(t, idSocio));
    return t.rightJustified(19, QLatin1Char('0'));
}

void TProcesadorCobranzaLegislatura::EscribirRegistro(const QString &idSocio, const QDate &,
                                                      Currency importe)
{
    ComoPropio([&] {
        if (!m_archivo || !m_archivo->Abierto() || !m_archivo->ModoEscritura())
            LanzarError(QStringLiteral("No hay una interfaz creada"));
        auto socio = FilaSocio(idSocio);
        const QString legajo = CampoLegajo(idSocio, Valor(socio.get(), QStringLiteral("legajo")));
        // The file number is checked before the code, so its errors come first. The line is 5 + 3
        // + 19 = 27 characters.
        if (CodigoPrestaciones.isEmpty())
            LanzarError(QStringLiteral("No se indicó el código de prestaciones de la dependencia"));
        const QString codigo = CampoDerecha(CodigoPrestaciones, 3, QStringLiteral("El código"));
        m_archivo->Escribir(legajo + codigo + CampoImporte(idSocio, importe), LargoRegistro, true);
        m_archivo->NuevaLinea();
    });
}

void TProcesadorCobranzaLegislatura::CerrarArchivoEnvio()
{
    if (!m_archivo)
        return;
    ComoPropio([&] { m_archivo->Cerrar(); });
    m_archivo.reset();
    TServicioDependencias s = ServicioDep();
    // Each plan's news are marked sent with the order's voucher without being written to any file.
    for (const TDescuento &d : std::as_const(Descuentos)) {
        for (const TNovedadPlan &n : s.ObtenerNovedadesPlan(d.IdPlan, Periodo.Texto(), true))
            s.MarcarNovedadEnviada(n, IdComprobante());
        // The news reach the employer on the printed send listing.
        Avisar(d.CodigoPrestacion, QStringLiteral("Imprimir"), false);
    }
}

// ---- the employer's report ----

void TProcesadorCobranzaLegislatura::AbrirArchivoRecepcion()
{
    // The deposit date is fetched before the base class opens, so every record read carries it.
    FechaDeposito = ServicioDep().FechaDepositoSueldo(IdAnalitica);
    TProcesadorCobranzaDependencia::AbrirArchivoRecepcion();
}

QString TProcesadorCobranzaLegislatura::UnirArchivosRecepcion()
{
    m_origenes.clear();
    const TRutaSeparada primero = SepararRuta(ArchivosRecepcion.first());
    TInterfazArchivoPlano unido(primero.Carpeta, Periodo.Texto() + IdAnalitica);
    if (!unido.Abrir(true, false))
        LanzarError(QStringLiteral("No se pudo crear el archivo %1").arg(unido.RutaCompleta()));
    QHash<QString, QPair<QString, int>> vistos; // code and file number -> file, line
    // A report in pieces may cut a concept: its code goes on into the next piece.
    QString codigo;
    for (const QString &archivo : std::as_const(ArchivosRecepcion)) {
        const TRutaSeparada r = SepararRuta(archivo);
        TInterfazArchivoPlano a(r.Carpeta, r.Archivo);
        if (!a.Abrir(false, true))
            LanzarError(QStringLiteral("No se pudo abrir el archivo %1").arg(archivo));
        // This state is per file, but codigo carries over from one file to the next.
        enum { Encabezado, Detalle, Totales } estado = Encabezado;
        // After two rules in the current header, the first non-blank line is taken as a detail
        // even without a CONCEPTO: line.
        int rayas = 0;
        // This is set once any line of the file mentions LEGISLATURA, and a file with no such line
        // is refused at the end.
        bool encabezado = false;
        int detalles = 0;
        // A new page header restarts the rule count.
        auto entrarEncabezado = [&] {
            estado = Encabezado;
            rayas = 0;
        };
        auto concepto = [&](const QString &l, int n) {
            const QStringList p = SepararPalabras(l, QStringLiteral(" \t"));
            const int i = p.indexOf(QStringLiteral("CONCEPTO:"));
            if (i < 0 || i + 1 >= p.size())
                LanzarError(QStringLiteral("La línea %1 del archivo %2 no dice el código del "
                                           "concepto")
                                .arg(QString::number(n), archivo));
            codigo = p[i + 1];
            estado = Detalle;
        };
        auto detalle = [&](const QString &l, int n) {
            const QString ln = QString::number(n);
            if (codigo.isEmpty())
                LanzarError(QStringLiteral("La línea %1 del archivo %2 no está bajo ningún "
                                           "concepto")
                                .arg(ln, archivo));
            const QStringList p = SepararPalabras(l, QStringLiteral(" \t"));
            // A detail needs at least three words, a numeric first word and an amount as its last
            // word.
            if (p.size() < 3 || !LeerDigitos(p[0]) || !LeerImporte(p.last()))
                LanzarError(QStringLiteral("La línea %1 del archivo %2 no es un renglón de "
                                           "descuento (legajo, apellido, importe): \"%3\"")
                                .arg(ln, archivo, l.trimmed()));
            // Only the first word after the file number is kept as the surname, without trailing
            // commas. "00123 PEREZ, JUAN 1500.00" under code "345" becomes "345 00123 PEREZ
            // 1500.00".
            QString apellido = p[1];
            while (apellido.endsWith(QLatin1Char(',')))
                apellido.chop(1);
            // The key is the code plus the numeric file number, checked across all files.
            const QString clave = codigo + QLatin1Char('|') + QString::number(*LeerDigitos(p[0]));
            const auto previo = vistos.constFind(clave);
            if (previo != vistos.constEnd())
                LanzarError(QStringLiteral("La línea %1 del archivo %2 repite el legajo %3 del "
                                           "concepto %4 de la línea %5 del archivo %6")
                                .arg(ln, archivo, p[0], codigo, QString::number(previo->second),
                                     previo->first));
            vistos.insert(clave, {archivo, n});
            const QString renglon = QStringList{codigo, p[0], apellido, p.last()}.join(' ');
            if (renglon.size() > AnchoListado)
                LanzarError(QStringLiteral("La línea %1 del archivo %2 es demasiado larga")
                                .arg(ln, archivo));
            // Each line is padded to AnchoListado, and m_origenes gets one entry per written line
            // so Origen can map it back.
            unido.Escribir(renglon, AnchoListado, true);
            unido.NuevaLinea();
            m_origenes.append({archivo, n});
            ++detalles;
        };
        for (a.NuevaLinea(); !a.FinDeArchivo(); a.NuevaLinea()) {
            const int n = a.NumeroLinea();
            // Text past AnchoListado is allowed only when it is blank.
            if (a.Linea().size() > AnchoListado && !a.Linea().mid(AnchoListado).trimmed().isEmpty())
                LanzarError(QStringLiteral("La línea %1 del archivo %2 pasa de %3 caracteres")
                                .arg(QString::number(n), archivo, QString::number(AnchoListado)));
            // Upper-casing makes the marker matching case-insensitive and leaves the joined lines
            // in upper case.
            const QString l = a.Linea().left(AnchoListado).toUpper();
            const bool legislatura = l.contains(QLatin1String("LEGISLATURA"));
            encabezado = encabezado || legislatura;
            switch (estado) {
            case Encabezado:
                // A title line inside the header is simply skipped.
                if (legislatura)
                    break;
                if (EsTotal(l))
                    estado = Totales;
                else if (l.trimmed().startsWith(QLatin1Char('-')))
                    ++rayas;
                else if (l.contains(QLatin1String("CONCEPTO:")))
                    concepto(l, n);
                else if (rayas >= 2 && !l.trimmed().isEmpty()) {
                    estado = Detalle;
                    detalle(l, n);
                }
                break;
            case Detalle:
                // A title line or a blank line starts a new header, so the next details need two
                // more rules or a CONCEPTO: line.
                if (legislatura)
                    entrarEncabezado();
                else if (EsTotal(l))
                    estado = Totales;
                else if (l.contains(QLatin1String("CONCEPTO:")))
                    concepto(l, n);
                else if (l.trimmed().isEmpty())
                    entrarEncabezado();
                // A rule under the last detail line, before the totals.
                else if (!EsRaya(l))
                    detalle(l, n);
                break;
            case Totales:
                // Inside the totals, only a new page or a new concept leads out; every other line
                // is ignored.
                if (legislatura)
                    entrarEncabezado();
                else if (l.contains(QLatin1String("CONCEPTO:")))
                    concepto(l, n);
                break;
            }
        }
        a.Cerrar();
        // A file needs a title line and at least one detail line.
        if (!encabezado || detalles == 0)
            LanzarError(QStringLiteral("El archivo %1 no tiene la forma del listado de "
                                       "descuentos de la Legislatura")
                            .arg(archivo));
    }
    unido.Cerrar();
    return unido.RutaCompleta();
}

bool TProcesadorCobranzaLegislatura::LeerRegistro(TRegistroCobranza &r)
{
    return ComoPropio([&] {
        if (!m_archivo || !m_archivo->Abierto() || m_archivo->ModoEscritura())
            LanzarError(QStringLiteral("No hay una interfaz creada"));
        TInterfazArchivoPlano &a = *m_archivo;
        r.fecha = FechaDeposito;
        if (a.FinDeArchivo())
            return false;
        const int n = a.NumeroLinea();
        const QStringList p = SepararPalabras(a.Linea(), QStringLiteral(" "));
        a.NuevaLinea();
        r.linea = n;
        r.tipo = tcNoProcesar;
        TRegistroNoAplicado o = Origen(n);
        // Joined lines have exactly four words. Any other shape, or a last word that is not an
        // amount, raises.
        const auto importe = p.size() == 4 ? LeerImporte(p[3]) : std::nullopt;
        if (!importe)
            LanzarError(QStringLiteral("La línea %1 del archivo %2 no es un renglón de descuento")
                            .arg(QString::number(o.linea), o.archivo));
        const QString codigo = p[0];
        o.dato = QStringLiteral("legajo %1 %2").arg(p[1], p[2]);
        o.codigo = codigo;
        o.importe = *importe;
        // The search uses the file number, the surname and the five-character width written in the
        // order.
        r.idSocio = SocioUnico(
            ServicioDep().BuscarSocioPorLegajoApellido(IdAnalitica, p[1], p[2], kDigitosArchivo),
            o);
        if (r.idSocio.isEmpty())
            return true;
        ClasificarRegistro(r, codigo, *importe, o);
        return true;
    });
}
