// Start-up of the package program (placeholder until start-up is built).
int main() { return 0; }
