// The program's file version, embedded in its binary between two 0x01 bytes after a
// fixed key, so that FileVersionText can read it from any program file.
// VOSTREL_FILE_VERSION comes from the build (vostrel_program in CMake); the object
// is linked straight into each program, and its external name keeps it there.
extern "C" {
extern const char vostrelEmbeddedFileVersion[];
const char vostrelEmbeddedFileVersion[] = "\x01" "VOSTREL-FILE-VERSION:" VOSTREL_FILE_VERSION "\x01";
}
