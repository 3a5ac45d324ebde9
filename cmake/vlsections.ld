/* Gathers the game library's globals into their own sections, so a soft reset
   can restore the initialised ones and clear the rest. */
SECTIONS
{
  vldata : ALIGN(64)
  {
    vl_data_start = .;
    *libvlgame.a:*(.data .data.*)
    *libvlgame_*.a:*(.data .data.*)
    . = ALIGN(64);
    vl_data_end = .;
  }
}
INSERT AFTER .data;

SECTIONS
{
  vlbss (NOLOAD) : ALIGN(64)
  {
    vl_bss_start = .;
    *libvlgame.a:*(.bss .bss.* COMMON)
    *libvlgame_*.a:*(.bss .bss.* COMMON)
    . = ALIGN(64);
    vl_bss_end = .;
  }
}
INSERT AFTER .bss;
