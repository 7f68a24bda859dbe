// placeholder until the area has code
