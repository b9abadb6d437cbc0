// Wires the floors of the game together: each folder registers its console words, start-up steps,
// statics and the seams it fills in the floors below, lowest floor first. Runs once per process,
// before the start scene loads; the client, the tests, the benchmarks and the fuzz targets call it.
#pragma once

void RegisterGame();
