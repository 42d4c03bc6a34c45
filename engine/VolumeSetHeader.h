// The 128-byte header main.zbm of a volume set: "V30", a password flag, the Blowfish-enciphered
// password when one is stored, and a filler whose byte at offset i holds i + 100.
#pragma once

#include "mfc/String.h"

enum { volumeSetHeaderSize = 128, volumeSetMaxCipher = 120 };

// Fills the header; an empty password stores none. FALSE when the enciphered password would not
// fit the header (more than 120 bytes).
BOOL BuildVolumeSetHeader(const CString& strPassword, BYTE (&header)[volumeSetHeaderSize]);

// The password the header stores (empty when none). FALSE when the bytes are no header ("V30"),
// or when the header says it is protected but its enciphered password does not fit.
BOOL ParseVolumeSetHeader(const BYTE (&header)[volumeSetHeaderSize], CString& strPassword);

// The fixed text key under which the trailer record and the volume-set header encipher the
// password (16 bytes, no NUL among them).
LPCSTR GetTrailerKey();
