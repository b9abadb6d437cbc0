// Entry point of the client: parses the command line, creates the engine, loads the start scene
// and runs frames until asked to stop.
int main() { return 0; }
