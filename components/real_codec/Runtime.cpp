// The RealNetworks runtime is only installed into the system folder, never loaded or called,
// so this library exports nothing: its file is all the converter needs.
