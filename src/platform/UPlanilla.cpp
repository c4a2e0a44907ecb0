/*
 * Writes .xlsx workbooks through libxlsxwriter, with rows and columns counted from 1. TLibroXlsx
 * owns the library workbook, a temporary file beside the target, the sheets it created and a cache
 * of formats. Each THojaXlsx keeps a reference back to its workbook and takes its cell formats
 * from that cache. Every cell write converts to the library's 0-based indices and turns an error
 * into EPlanilla naming the cell in A1 notation. Guardar closes the workbook into the temporary
 * file and only then renames it to the final name; the destructor removes the temporary whatever
 * happened.
 */
#include "platform/UPlanilla.h"

#include "platform/UDialogos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cstdio>
#include <xlsxwriter.h>

TFormatoCelda TFormatoCelda::ConNegrita(bool si) const
{
    // Copies the format and changes one flag, so DosDecimales().ConNegrita() gives bold cells with
    // two decimals.
    TFormatoCelda f = *this;
    f.negrita = si;
    return f;
}

TFormatoCelda TFormatoCelda::ConCursiva(bool si) const
{
    TFormatoCelda f = *this;
    f.cursiva = si;
    return f;
}

namespace {

QString Celda(int fila, int columna)
{
    QString letras;
    // Column letters in base 26 without a zero digit. For 28: (27 % 26) gives B, then c = 27 / 26
    // = 1 gives A, so the result is "AB". Column 27 gives "AA". A column of 0 or less gives no
    // letters.
    for (int c = columna; c > 0; c = (c - 1) / 26)
        letras.prepend(QChar(u'A' + (c - 1) % 26));
    return letras + QString::number(fila);
}

QString Error(lxw_error e)
{
    return QString::fromUtf8(lxw_strerror(e));
}

} // namespace

// ---- THojaXlsx ----

THojaXlsx::THojaXlsx(TLibroXlsx &libro, lxw_worksheet *hoja, QString nombre)
    : m_libro(libro), m_hoja(hoja), m_nombre(std::move(nombre))
{
}

void THojaXlsx::Comprobar(int resultado, int fila, int columna) const
{
    // Only a non-zero result raises, with the cell in A1 notation and the library's own error
    // text.
    if (resultado != LXW_NO_ERROR)
        throw EPlanilla(ConContexto(QStringLiteral("No se pudo escribir la celda %1 de la hoja %2")
                                        .arg(Celda(fila, columna), m_nombre),
                                    Error(lxw_error(resultado))));
}

void THojaXlsx::Texto(int fila, int columna, const QString &texto, const TFormatoCelda &formato)
{
    // Rows and columns below 1 raise here, before the subtraction below would turn them into
    // negative library indices.
    if (fila < 1 || columna < 1)
        Comprobar(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE, fila, columna);
    const QByteArray utf8 = texto.toUtf8();
    // An empty text is a blank cell with its format, as libxlsxwriter writes no empty strings.
    Comprobar(utf8.isEmpty()
                  ? worksheet_write_blank(m_hoja, fila - 1, columna - 1, m_libro.Formato(formato))
                  : worksheet_write_string(m_hoja, fila - 1, columna - 1, utf8.constData(),
                                           m_libro.Formato(formato)),
              fila, columna);
}

void THojaXlsx::Numero(int fila, int columna, double valor, const TFormatoCelda &formato)
{
    if (fila < 1 || columna < 1)
        Comprobar(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE, fila, columna);
    // The format comes from the workbook's cache; the default format maps to nullptr, the
    // library's default.
    Comprobar(
        worksheet_write_number(m_hoja, fila - 1, columna - 1, valor, m_libro.Formato(formato)),
        fila, columna);
}

// 150050 cents is written as 1500.5, and the default DosDecimales format shows it as 1500.50.
void THojaXlsx::Centavos(int fila, int columna, qint64 centavos, const TFormatoCelda &formato)
{
    // The division is correctly rounded: the cell holds the double nearest to the decimal
    // amount. Sums are made in cents by the caller, never by adding cells.
    Numero(fila, columna, double(centavos) / 100.0, formato);
}

void THojaXlsx::Fecha(int fila, int columna, const QDate &fecha, const TFormatoCelda &formato)
{
    if (fila < 1 || columna < 1)
        Comprobar(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE, fila, columna);
    // An invalid or null date writes a blank cell with the format instead of raising.
    if (!fecha.isValid()) {
        Comprobar(worksheet_write_blank(m_hoja, fila - 1, columna - 1, m_libro.Formato(formato)),
                  fila, columna);
        return;
    }
    // Only the date parts are set and the time is midnight, so the cell holds a whole-day value.
    lxw_datetime dt{fecha.year(), fecha.month(), fecha.day(), 0, 0, 0};
    Comprobar(
        worksheet_write_datetime(m_hoja, fila - 1, columna - 1, &dt, m_libro.Formato(formato)),
        fila, columna);
}

void THojaXlsx::AnchoColumna(int columna, double ancho)
{
    // Unlike cell writes, the message here gives the column as a number, not as letters. Only this
    // one column is set, and with no format.
    if (columna < 1 ||
        worksheet_set_column(m_hoja, columna - 1, columna - 1, ancho, nullptr) != LXW_NO_ERROR)
        throw EPlanilla(QStringLiteral("No se pudo fijar el ancho de la columna %1 de la hoja %2")
                            .arg(columna)
                            .arg(m_nombre));
}

// ---- TLibroXlsx ----

TLibroXlsx::TLibroXlsx(const QString &ruta, TModo modo) : m_ruta(ruta)
{
    // Written beside its final name and renamed at the end: a failure half way leaves no
    // half-written workbook, and the file that was there stays until the new one is whole.
    const QFileInfo destino(ruta);
    // A hidden name in the target's own folder: for "saldos.xlsx" it is ".saldos.xlsx.<id>.tmp",
    // where the id is a fresh 128-bit UUID in hex, so two workbooks for the same target do not
    // collide.
    m_temporal = destino.dir().filePath(
        QStringLiteral(".%1.%2.tmp")
            .arg(destino.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
    // Opening a test file checks up front that the folder can be written, raising before any
    // library workbook exists; the empty file stays until Guardar or the destructor.
    QFile prueba(m_temporal);
    if (!prueba.open(QIODevice::WriteOnly))
        throw EPlanilla(QStringLiteral("No se pudo crear el archivo %1").arg(ruta));
    prueba.close();
    lxw_workbook_options opciones{};
    // FilasEnOrden turns on the library's constant-memory mode.
    opciones.constant_memory = modo == FilasEnOrden ? LXW_TRUE : LXW_FALSE;
    m_libro = workbook_new_opt(QFile::encodeName(m_temporal).constData(), &opciones);
    if (!m_libro) {
        // The destructor does not run when a constructor throws, so the test file is removed here.
        QFile::remove(m_temporal);
        throw EPlanilla(QStringLiteral("No se pudo crear el archivo %1").arg(ruta));
    }
}

TLibroXlsx::~TLibroXlsx()
{
    // Without Guardar, the workbook is freed without writing; after Guardar it is already null.
    if (m_libro)
        lxw_workbook_free(m_libro);
    // After a successful rename the temporary no longer exists; otherwise this discards the
    // unsaved or half-written file.
    QFile::remove(m_temporal);
}

THojaXlsx &TLibroXlsx::Hoja(const QString &nombre)
{
    // Names compare without regard to case, so Hoja("hoja1") after Hoja("Hoja1") returns the same
    // sheet, even after Guardar, since this loop touches only the list.
    for (const auto &h : m_hojas)
        if (h->Nombre().compare(nombre, Qt::CaseInsensitive) == 0)
            return *h;
    if (!m_libro)
        throw EPlanilla(QStringLiteral("El libro %1 ya fue guardado").arg(m_ruta));
    const QByteArray utf8 = nombre.toUtf8();
    // The name is validated first so that the exception carries the library's reason for rejecting
    // it.
    const lxw_error valido = workbook_validate_sheet_name(m_libro, utf8.constData());
    lxw_worksheet *hoja =
        valido == LXW_NO_ERROR ? workbook_add_worksheet(m_libro, utf8.constData()) : nullptr;
    if (!hoja)
        throw EPlanilla(
            ConContexto(QStringLiteral("No se pudo crear la hoja %1").arg(nombre), Error(valido)));
    // Each sheet lives on the heap and is owned through unique_ptr, so the references already
    // handed out stay valid as the vector grows.
    m_hojas.push_back(std::unique_ptr<THojaXlsx>(new THojaXlsx(*this, hoja, nombre)));
    return *m_hojas.back();
}

lxw_format *TLibroXlsx::Formato(const TFormatoCelda &formato)
{
    // The default format needs no library object. Every other combination of the three fields
    // creates one library format, reused for the rest of the workbook.
    if (formato == TFormatoCelda())
        return nullptr;
    const auto clave = std::make_tuple(formato.negrita, formato.cursiva, formato.numero);
    if (auto it = m_formatos.find(clave); it != m_formatos.end())
        return it->second;
    lxw_format *f = workbook_add_format(m_libro);
    if (formato.negrita)
        format_set_bold(f);
    if (formato.cursiva)
        format_set_italic(f);
    if (!formato.numero.isEmpty())
        format_set_num_format(f, formato.numero.toUtf8().constData());
    m_formatos.emplace(clave, f);
    return f;
}

void TLibroXlsx::Guardar()
{
    if (!m_libro)
        throw EPlanilla(QStringLiteral("El libro %1 ya fue guardado").arg(m_ruta));
    const lxw_error r = workbook_close(m_libro); // frees the workbook, whatever the result
    // Nulled at once, so the destructor never frees it again and a second Guardar raises "ya fue
    // guardado".
    m_libro = nullptr;
    if (r != LXW_NO_ERROR)
        throw EPlanilla(
            ConContexto(QStringLiteral("No se pudo guardar el archivo %1").arg(m_ruta), Error(r)));
    // The rename happens only after a successful close; if it fails, the destructor still removes
    // the temporary.
    if (std::rename(QFile::encodeName(m_temporal).constData(),
                    QFile::encodeName(m_ruta).constData()) != 0)
        throw EPlanilla(QStringLiteral("No se pudo guardar el archivo %1").arg(m_ruta));
}

QString ElegirArchivoXlsx(const QString &titulo, const QString &carpeta, const QString &nombre)
{
    QString ruta =
        Dialogos::GuardarArchivo(titulo, carpeta, QStringLiteral("Excel (*.xlsx)"), nombre);
    // The extension check ignores case: "Saldos.XLSX" stays as it is, "Saldos" becomes
    // "Saldos.xlsx", and an empty result (cancelled) stays empty.
    if (!ruta.isEmpty() && !ruta.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        ruta += QStringLiteral(".xlsx");
    return ruta;
}
