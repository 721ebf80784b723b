#pragma once

// Decodes standard Base64 text into out, which the caller sized for at least inLength * 3 / 4 + 1
// bytes. Bytes outside the alphabet are skipped and reading stops at the first "=". Sets
// *outLength to the number of bytes written and returns the number of errors (0 or 1).
int decodeBase64Into(const unsigned char* in, unsigned int inLength, unsigned char* out,
                     unsigned int* outLength);

// Decodes Base64 text into a new byte array (free with delete[]). Returns the decoded length, or 0
// with *out null when the text is malformed.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);
