#pragma once
// The loan screens join the main window's members category.
void RegistrarPrestamos();
