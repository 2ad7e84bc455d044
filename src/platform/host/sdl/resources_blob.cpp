// The compiled resource script inside the program, read by the stand-in's
// resource calls as the Windows program reads its own.
__asm__(
    ".section .rodata\n"
    ".balign 16\n"
    ".global velmora_resources\n"
    "velmora_resources:\n"
    ".incbin \"" VELMORA_RES_FILE
    "\"\n"
    ".global velmora_resources_end\n"
    "velmora_resources_end:\n"
    ".previous\n");
