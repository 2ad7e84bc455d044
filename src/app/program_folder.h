// The program's folder, where it reads its data: the directory part of the
// program's own path, by the system code page's rules.
#pragma once

// Fills g_appDir with the directory part of a path, ending in a backslash.
void GetProgramDirectory(const char* path);
// Fills g_appDir from the program's own file (GetModuleFileNameA), so that
// neither the way it was started nor its arguments change the directory.
void ReadProgramDirectory();
