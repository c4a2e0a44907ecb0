// The calendar of fiscal years and periods: the in-memory rows with their states, the checks of
// each edit, and the save as one unit against the real server.
#include "accounting/UEdicionEjercicios.h"
#include "common/FixtureServicio.h"

#include <functional>

namespace {

class EjerciciosTest : public ServicioTest
{
protected:
    // Every test starts from the same stored calendar because SetUp resets it.
    void SetUp() override
    {
        ServicioTest::SetUp();
        Reiniciar();
    }
    // The stored calendar as every test starts with it, read into a new unit.
    void Reiniciar()
    {
        Ejecutar("delete from periodos");
        Ejecutar("delete from ejercicios");
        // 2024 with three periods, February closed.
        Ejecutar("insert into ejercicios values ('2024','202401','202412','A')");
        Ejecutar("insert into periodos values ('202401','A','2024'), ('202402','C','2024'), "
                 "('202403','A','2024')");
        // A new unit replaces the previous one, discarding its unsaved edits. Cargar then reads
        // the stored rows into it.
        edicion = std::make_unique<TEdicionEjercicios>(*mutual);
        edicion->Cargar();
    }

    // Searches only visible years, so a removed year yields -1. The index returned points into
    // Ejercicios(), which still holds removed rows.
    int Ejercicio(const QString &nombre)
    {
        for (int i : edicion->EjerciciosVisibles())
            if (edicion->Ejercicios()[i].ejercicio.nombre == nombre)
                return i;
        return -1;
    }
    // Returns an index into Periodos(), skipping rows that are not visible, such as removed ones.
    int Periodo(const QString &mesAnio)
    {
        for (int i = 0; i < edicion->Periodos().size(); ++i)
            if (edicion->Periodos()[i].Visible() && edicion->Periodos()[i].Nombre() == mesAnio)
                return i;
        return -1;
    }
    // An unknown name selects index -1.
    void Elegir(const QString &nombre) { edicion->SeleccionarEjercicio(Ejercicio(nombre)); }
    // "name desde hasta state-row" of every year row, removed ones included.
    QStringList Anios()
    {
        QStringList r;
        for (const auto &f : edicion->Ejercicios())
            r << QStringLiteral("%1 %2-%3 %4")
                     .arg(f.ejercicio.nombre, f.Desde(), f.Hasta())
                     .arg(TextoEstadoFila(f.estado));
        return r;
    }
    // "mm/yyyy state year row-state" of every period row read or added.
    QStringList Periodos()
    {
        QStringList r;
        for (const auto &f : edicion->Periodos())
            r << QStringLiteral("%1 %2 %3 %4")
                     .arg(f.Nombre(), f.periodo.estado, f.periodo.ejercicio)
                     .arg(TextoEstadoFila(f.estado));
        // Sorting makes the comparison independent of the order in which rows were read or added.
        r.sort();
        return r;
    }
    QStringList Guardados(const QString &sql)
    {
        // Reads straight from the database, bypassing the unit, and joins each row's column values
        // with a space in column order.
        QStringList r;
        auto filas = bd->Consultar(sql);
        for (const cRecSet *f = filas.get(); f; f = f->Siguiente()) {
            QStringList v;
            for (const QString &c : f->Columnas())
                v << f->Valor(c);
            r << v.join(u' ');
        }
        return r;
    }
    QStringList AniosGuardados()
    {
        return Guardados("select ejercicio, periodo_desde, periodo_hasta, estado from ejercicios "
                         "order by periodo_desde");
    }
    QStringList PeriodosGuardados()
    {
        return Guardados("select periodo, estado, ejercicio from periodos order by periodo");
    }
    // Returns the EValida message, or an empty string when the edit is accepted. Exceptions of any
    // other type propagate.
    QString Rechazo(const std::function<void()> &edicionQueFalla)
    {
        try {
            edicionQueFalla();
        } catch (const EValida &e) {
            return e.Mensaje();
        }
        return QString();
    }

    std::unique_ptr<TEdicionEjercicios> edicion;
};

} // namespace

TEST_F(EjerciciosTest, UnEjercicioNuevoNoSeSolapaNiRepiteNombre)
{
    struct Caso
    {
        // The overlap cases cover a year that starts in the stored year's last month, one that
        // ends in its first month, one lying inside it and one enclosing it. A repeated name is
        // refused even when its range is free.
        const char *nombre, *desde, *hasta, *mensaje;
    } casos[] = {
        {"2025", "12/2024", "11/2025", "El ejercicio se solapa con ejercicios existentes"},
        {"2023", "01/2023", "01/2024", "El ejercicio se solapa con ejercicios existentes"},
        {"Medio", "03/2024", "04/2024", "El ejercicio se solapa con ejercicios existentes"},
        {"Todo", "01/2020", "12/2030", "El ejercicio se solapa con ejercicios existentes"},
        {"2024", "01/2030", "12/2030", "Ya existe un ejercicio con el nombre 2024"},
        {"2025", "02/2025", "01/2025",
         "El periodo de comienzo no puede ser posterior al de finalización"},
        {"2025", "13/2025", "12/2025", "El mes 13 no es válido"},
        {"2025", "  /    ", "12/2025", "El periodo no es válido"},
        {"", "01/2025", "12/2025", "Debe ingresar el nombre del ejercicio"},
        {"2023", "01/2023", "12/2023", ""},
        {"2025", "01/2025", "12/2025", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Rechazo([&] { edicion->AgregarEjercicio(c.nombre, c.desde, c.hasta); }),
                  QString::fromUtf8(c.mensaje))
            << c.nombre << " " << c.desde << "-" << c.hasta;
    // Refused edits add no row. The two accepted years are appended in the order they were added,
    // in state 1.
    EXPECT_EQ(Anios(), QStringList({"2024 01/2024-12/2024 0", "2023 01/2023-12/2023 1",
                                    "2025 01/2025-12/2025 1"}));
    // A refused edit left no row behind; the new rows are stored with the new year's state.
    edicion->Grabar();
    // Stored years come ordered by start period, each with the open state "A", and after the save
    // every row in memory is back to state 0.
    EXPECT_EQ(AniosGuardados(), QStringList({"2023 202301 202312 A", "2024 202401 202412 A",
                                             "2025 202501 202512 A"}));
    EXPECT_EQ(Anios(), QStringList({"2024 01/2024-12/2024 0", "2023 01/2023-12/2023 0",
                                    "2025 01/2025-12/2025 0"}));
    // Index 2 is 2025, the last year added, which shows the open state's description.
    EXPECT_EQ(edicion->Ejercicios()[2].ejercicio.estadoDescripcion, "Abierto");
    EXPECT_FALSE(edicion->HayCambios());
}

TEST_F(EjerciciosTest, LosPeriodosCaenDentroDeSuEjercicioYNoSeRepiten)
{
    Elegir("2024");
    EXPECT_EQ(Periodos(),
              QStringList({"01/2024 A 2024 0", "02/2024 C 2024 0", "03/2024 A 2024 0"}));
    // A period must fall inside the selected year and must not repeat a name, even one added
    // moments before. The second argument false stores the period open ("A").
    const std::pair<const char *, const char *> casos[] = {
        {"01/2025", "El periodo 01/2025 no puede corresponder al ejercicio 2024"},
        {"12/2023", "El periodo 12/2023 no puede corresponder al ejercicio 2024"},
        {"03/2024", "Ya existe un período con el nombre 03/2024"},
        {"00/2024", "El mes 0 no es válido"},
        {"04/2024", ""},
        {"04/2024", "Ya existe un período con el nombre 04/2024"},
        {"12/2024", ""},
    };
    for (const auto &[nombre, mensaje] : casos)
        EXPECT_EQ(Rechazo([&] { edicion->AgregarPeriodo(nombre, false); }),
                  QString::fromUtf8(mensaje))
            << nombre;
    edicion->Grabar();
    EXPECT_EQ(PeriodosGuardados(), QStringList({"202401 A 2024", "202402 C 2024", "202403 A 2024",
                                                "202404 A 2024", "202412 A 2024"}));
}

TEST_F(EjerciciosTest, UnEjercicioConPeriodosCerradosNoSeQuita)
{
    Elegir("2024");
    const int i = Ejercicio("2024");
    // February is closed, so the whole year is refused.
    EXPECT_EQ(Rechazo([&] { edicion->QuitarEjercicio(i); }),
              "No se puede eliminar un ejercicio con periodos cerrados");
    EXPECT_EQ(Anios(), QStringList({"2024 01/2024-12/2024 0"}));

    // Reopened (not yet saved), the year and its periods go; the save removes them all.
    edicion->ModificarPeriodo(Periodo("02/2024"), false);
    edicion->AgregarPeriodo("04/2024", true);
    EXPECT_EQ(Rechazo([&] { edicion->QuitarEjercicio(i); }),
              "No se puede eliminar un ejercicio con periodos cerrados");
    edicion->ModificarPeriodo(Periodo("04/2024"), false);
    edicion->QuitarEjercicio(i);
    // The removal marks the year and its stored periods as 3 and the unsaved April as 4. It also
    // clears the selection, and the save drops every row from memory.
    EXPECT_EQ(Anios(), QStringList({"2024 01/2024-12/2024 3"}));
    EXPECT_EQ(Periodos(), QStringList({"01/2024 A 2024 3", "02/2024 A 2024 3", "03/2024 A 2024 3",
                                       "04/2024 A 2024 4"}));
    EXPECT_EQ(edicion->Seleccionado(), -1);
    EXPECT_TRUE(edicion->EjerciciosVisibles().isEmpty());
    edicion->Grabar();
    EXPECT_TRUE(AniosGuardados().isEmpty());
    EXPECT_TRUE(PeriodosGuardados().isEmpty());
    EXPECT_TRUE(edicion->Ejercicios().isEmpty());
    EXPECT_TRUE(edicion->Periodos().isEmpty());
}

TEST_F(EjerciciosTest, LasFilasLlevanSuEstadoHastaGrabar)
{
    // Each sequence of edits on the stored 2024 (and a new 2025) and the row states it leaves.
    struct Caso
    {
        const char *nombre;
        std::function<void()> edicion;
        QStringList anios;
        QStringList guardados; // the years stored afterwards
    };
    const Caso casos[] = {
        {"un ejercicio guardado que cambia de nombre se modifica",
         [this] { edicion->ModificarEjercicio(Ejercicio("2024"), "2024-A"); },
         {"2024-A 01/2024-12/2024 2"},
         {"2024-A 202401 202412 A"}},
        {"un ejercicio agregado que cambia de nombre se sigue insertando",
         [this] {
             edicion->AgregarEjercicio("2025", "01/2025", "12/2025");
             edicion->ModificarEjercicio(Ejercicio("2025"), "2025-B");
         },
         {"2024 01/2024-12/2024 0", "2025-B 01/2025-12/2025 1"},
         {"2024 202401 202412 A", "2025-B 202501 202512 A"}},
        {"un ejercicio agregado y quitado no se guarda",
         [this] {
             edicion->AgregarEjercicio("2026", "01/2026", "12/2026");
             edicion->QuitarEjercicio(Ejercicio("2026"));
         },
         {"2024 01/2024-12/2024 0", "2026 01/2026-12/2026 4"},
         {"2024 202401 202412 A"}},
        {"el mismo nombre sin cambios no marca la fila",
         [this] { edicion->ModificarEjercicio(Ejercicio("2024"), "2024"); },
         {"2024 01/2024-12/2024 0"},
         {"2024 202401 202412 A"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts from a freshly loaded calendar, so no case sees another's edits.
        Reiniciar();
        c.edicion();
        EXPECT_EQ(Anios(), c.anios);
        edicion->Grabar();
        EXPECT_EQ(AniosGuardados(), c.guardados);
    }
}

TEST_F(EjerciciosTest, UnEjercicioRenombradoSeLlevaSusPeriodos)
{
    Elegir("2024");
    edicion->ModificarPeriodo(Periodo("03/2024"), true);
    edicion->AgregarPeriodo("04/2024", false);
    // The rename carries the new year name into every period row, including those left in state 0,
    // and the save stores all of them under it.
    edicion->ModificarEjercicio(Ejercicio("2024"), "Ejercicio 2024");
    EXPECT_EQ(Periodos(),
              QStringList({"01/2024 A Ejercicio 2024 0", "02/2024 C Ejercicio 2024 0",
                           "03/2024 C Ejercicio 2024 2", "04/2024 A Ejercicio 2024 1"}));
    EXPECT_EQ(edicion->PeriodosVisibles().size(), 4);
    edicion->Grabar();
    EXPECT_EQ(AniosGuardados(), QStringList({"Ejercicio 2024 202401 202412 A"}));
    EXPECT_EQ(PeriodosGuardados(),
              QStringList({"202401 A Ejercicio 2024", "202402 C Ejercicio 2024",
                           "202403 C Ejercicio 2024", "202404 A Ejercicio 2024"}));
    // A name already listed is refused.
    edicion->AgregarEjercicio("2025", "01/2025", "12/2025");
    // Renaming to a name another listed year holds is refused with the same message as adding one.
    EXPECT_EQ(Rechazo([&] { edicion->ModificarEjercicio(Ejercicio("2025"), "Ejercicio 2024"); }),
              "Ya existe un ejercicio con el nombre Ejercicio 2024");
}

TEST_F(EjerciciosTest, VolverALeerLosPeriodosNoDescartaLoPendiente)
{
    edicion->AgregarEjercicio("2025", "01/2025", "12/2025");
    Elegir("2024");
    edicion->AgregarPeriodo("04/2024", false);
    edicion->ModificarPeriodo(Periodo("01/2024"), true);
    edicion->QuitarPeriodo(Periodo("03/2024"));
    // Meanwhile another workstation adds May and reopens February.
    Ejecutar("insert into periodos values ('202405','A','2024')");
    Ejecutar("update periodos set estado='A' where periodo='202402'");
    // Selecting another year and then 2024 again re-reads its periods. Rows changed elsewhere come
    // back with their stored values (May new, February reopened), while the pending rows keep
    // their edits: January closed (2), March removed (3) and April added (1).
    Elegir("2025");
    EXPECT_TRUE(edicion->PeriodosVisibles().isEmpty());
    Elegir("2024");
    EXPECT_EQ(Periodos(), QStringList({"01/2024 C 2024 2", "02/2024 A 2024 0", "03/2024 A 2024 3",
                                       "04/2024 A 2024 1", "05/2024 A 2024 0"}));
    QStringList visibles;
    for (int i : edicion->PeriodosVisibles())
        visibles << edicion->Periodos()[i].Nombre();
    // The removed March is still held as a row but is not visible.
    EXPECT_EQ(visibles, QStringList({"01/2024", "02/2024", "04/2024", "05/2024"}));
}

TEST_F(EjerciciosTest, CerrarYQuitarPeriodos)
{
    Elegir("2024");
    const int enero = Periodo("01/2024"), febrero = Periodo("02/2024"), marzo = Periodo("03/2024");
    // January may be closed as the year's first period and March because it is open. February,
    // already closed, can be neither closed nor removed.
    EXPECT_TRUE(edicion->PuedeCerrarPeriodo(enero)); // the year's first
    EXPECT_TRUE(edicion->PuedeCerrarPeriodo(marzo)); // open
    EXPECT_FALSE(edicion->PuedeCerrarPeriodo(febrero));
    EXPECT_FALSE(edicion->PuedeQuitarPeriodo(febrero));
    EXPECT_EQ(Rechazo([&] { edicion->QuitarPeriodo(febrero); }),
              "No se puede quitar un período cerrado");
    edicion->ModificarPeriodo(marzo, true);
    edicion->AgregarPeriodo("05/2024", false);
    // May, added and then removed, ends in state 4 and is never written; January, stored and
    // removed, is deleted by the save.
    edicion->QuitarPeriodo(Periodo("05/2024"));
    edicion->QuitarPeriodo(enero);
    EXPECT_EQ(Periodos(), QStringList({"01/2024 A 2024 3", "02/2024 C 2024 0", "03/2024 C 2024 2",
                                       "05/2024 A 2024 4"}));
    edicion->Grabar();
    EXPECT_EQ(PeriodosGuardados(), QStringList({"202402 C 2024", "202403 C 2024"}));
    EXPECT_EQ(mutual->EstadoPeriodo("202403"), TNucleo::PeriodoCerrado);
    EXPECT_EQ(mutual->EstadoPeriodo("202401"), TNucleo::PeriodoInexistente);
}

TEST_F(EjerciciosTest, TodoValorSeGuardaComoTexto)
{
    // A state code with leading zeros and names with quotes and backslashes stay as typed.
    Ejecutar("insert into estados_ejercicio values ('001','Abierto (001)',0)");
    Ejecutar("update definiciones set variable='001' where id_definicion='ESTEJ_ABIERTO'");
    // A new unit is built and loaded so that it reads the changed definition and state.
    edicion = std::make_unique<TEdicionEjercicios>(*mutual);
    edicion->Cargar();
    edicion->AgregarEjercicio("007", "01/2025", "12/2025");
    edicion->AgregarEjercicio("D'Angelo \\ 26", "01/2026", "12/2026");
    Elegir("007");
    edicion->AgregarPeriodo("01/2025", true);
    Elegir("D'Angelo \\ 26");
    edicion->AgregarPeriodo("02/2026", false);
    EXPECT_EQ(edicion->Ejercicios().last().ejercicio.estadoDescripcion, "Abierto (001)");
    edicion->Grabar();
    // The definition is restored only after the save; the stored rows keep "001", and the names
    // with a quote and a backslash come back exactly as typed.
    Ejecutar("update definiciones set variable='A' where id_definicion='ESTEJ_ABIERTO'");
    Ejecutar("delete from estados_ejercicio where id_estado_ejercicio='001'");
    EXPECT_EQ(AniosGuardados(), QStringList({"2024 202401 202412 A", "007 202501 202512 001",
                                             "D'Angelo \\ 26 202601 202612 001"}));
    EXPECT_EQ(Valor1("select ejercicio from periodos where periodo='202501'"), "007");
    EXPECT_EQ(Valor1("select ejercicio from periodos where periodo='202602'"), "D'Angelo \\ 26");
}

TEST_F(EjerciciosTest, UnaGrabacionFallidaNoEscribeNadaYSePuedeReintentar)
{
    Elegir("2024");
    edicion->ModificarPeriodo(Periodo("03/2024"), true);
    edicion->AgregarEjercicio("2025", "01/2025", "12/2025");
    // Another workstation stores a year of the same name first.
    Ejecutar("insert into ejercicios values ('2025','202501','202512','A')");
    // The duplicate name makes the save throw EMutualClaveDuplicada. March's close was not stored
    // either, and the rows in memory keep their pending states.
    EXPECT_THROW(edicion->Grabar(), EMutualClaveDuplicada);
    EXPECT_EQ(PeriodosGuardados(),
              QStringList({"202401 A 2024", "202402 C 2024", "202403 A 2024"}));
    EXPECT_EQ(Anios(), QStringList({"2024 01/2024-12/2024 0", "2025 01/2025-12/2025 1"}));
    EXPECT_EQ(Periodos(),
              QStringList({"01/2024 A 2024 0", "02/2024 C 2024 0", "03/2024 C 2024 2"}));
    Ejecutar("delete from ejercicios where ejercicio='2025'");
    // Once the conflicting row is gone, the same pending edits save without being redone.
    edicion->Grabar();
    EXPECT_EQ(PeriodosGuardados(),
              QStringList({"202401 A 2024", "202402 C 2024", "202403 C 2024"}));
    EXPECT_EQ(AniosGuardados(), QStringList({"2024 202401 202412 A", "2025 202501 202512 A"}));
}

TEST_F(EjerciciosTest, LoQueOtroPuestoCambioNoSePisa)
{
    Elegir("2024");
    // A period another workstation closed after it was read is not reopened nor removed, and the
    // rest of the save is undone with it.
    edicion->AgregarPeriodo("06/2024", false);
    edicion->QuitarPeriodo(Periodo("01/2024"));
    // The other workstation closes January after it was read. The save refuses to remove it and
    // also leaves June unstored.
    Ejecutar("update periodos set estado='C' where periodo='202401'");
    QString mensaje;
    try {
        edicion->Grabar();
    } catch (const EEjercicioModificado &e) {
        mensaje = e.Mensaje();
    }
    EXPECT_EQ(mensaje, "Otro usuario modificó o eliminó el período 01/2024; vuelva a leer los "
                       "ejercicios");
    EXPECT_EQ(PeriodosGuardados(),
              QStringList({"202401 C 2024", "202402 C 2024", "202403 A 2024"}));

    // A year another workstation removed is not renamed into existence.
    edicion->Cargar();
    edicion->ModificarEjercicio(Ejercicio("2024"), "2024-X");
    Ejecutar("delete from periodos");
    Ejecutar("delete from ejercicios");
    EXPECT_THROW(edicion->Grabar(), EEjercicioModificado);
    EXPECT_TRUE(AniosGuardados().isEmpty());
}
