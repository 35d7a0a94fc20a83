// The target that compiles the tests' shared precompiled header; the program
// itself does nothing and is never run.
int main()
{
    return 0;
}
