// The address of the version file that the online version check fetches, as the
// build was told (VOSTREL_VERSION_URL); empty when it was told none.
extern "C" {
extern const char vostrelVersionFileAddress[];
const char vostrelVersionFileAddress[] = VOSTREL_VERSION_URL;
}
